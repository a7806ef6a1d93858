// SIGINT, SIGTERM and SIGHUP (the terminal closed) end the run as the desktop's close button
// does. All three are blocked in every thread and taken by a watcher thread, which posts SDL_QUIT
// (so a game waiting for its next event wakes at once) and marks a descriptor that a console read
// can watch as well. A game that has not ended within half a second is held up by its display (a
// stopped X server, or one that never answers): the watcher then says so and ends the process
// itself, with 1.
#pragma once

#include <signal.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

class QuitSignals {
 public:
  // Must come before SDL starts threads of its own: they inherit the blocked signals.
  QuitSignals();
  ~QuitSignals();
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;

  bool Received() const { return received_; }
  // Readable once a signal has come.
  int WakeDescriptor() const { return pipe_[0]; }

 private:
  void Watch();
  // Ends the process unless the destructor comes first.
  void EndInGoodTime();

  sigset_t signals_{};
  sigset_t previous_{};
  std::atomic<bool> received_{false};
  std::atomic<bool> stopping_{false};
  int pipe_[2] = {-1, -1};
  int report_ = -1;  // the standard error as it was at the start: it may be hushed meanwhile
  std::mutex mutex_;
  std::condition_variable stopped_;
  std::thread deadline_;
  std::thread watcher_;
};
