// SIGINT, SIGTERM, SIGHUP (the terminal closed) and SIGQUIT end the run as the desktop's close
// button does, the window's settings kept (on Windows: Ctrl+C, the console closed, logging off and
// shutting down; windows_quit_signals.cpp). All four are blocked in every thread and taken by a
// watcher thread, started with the host so that nothing a quit needs is made when it comes (memory
// may have run out by then). It posts SDL_QUIT (so a game waiting for its next event wakes at once)
// and marks a descriptor that a console read can watch as well. A game that has not ended within
// half a second is held up by its display (a stopped X server, or one that never answers): the
// watcher then says so and ends the process itself, with 1. Without a thread to be had, a handler
// marks the quit instead and the game looks for it every tenth of a second.
#pragma once

#ifndef _WIN32
#include <signal.h>
#endif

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
  // Whether a quit wakes the game at once; else it is seen within WithoutWatcherMs.
  bool Watched() const;
  static constexpr int WithoutWatcherMs = 100;
  // Reads the standard input up to the end of a line or of the input; false when a quit came
  // first.
  bool ReadInputLine();
#ifdef _WIN32
  // Takes a console's event, on the thread that brings it, until the game has ended.
  void Take();
#endif

 private:
  // Ends the process unless the destructor comes first.
  void EndInGoodTime();

  std::atomic<bool> received_{false};
  std::atomic<bool> stopping_{false};
  std::mutex mutex_;
  std::condition_variable stopped_;
#ifndef _WIN32
  void Watch();
  // Unblocks the signals and has a handler take them.
  void TakeWithoutWatcher();

  sigset_t signals_{};
  sigset_t previous_{};
  int pipe_[2] = {-1, -1};  // readable once a signal has come
  int report_ = -1;  // the standard error as it was at the start: it may be hushed meanwhile
  std::thread watcher_;
#endif
};
