// The desktop's voice: what the game tells (ListenToTold) spoken through the system's speech
// service, on a thread of its own so that the game never waits for it. Off until the player turns
// it on; then it connects, and when no service answers it has one line to say so (the host writes
// it: the standard error may be hushed meanwhile on the game's thread) and the game plays on.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "platform/host/host.h"

class Voice {
 public:
  Voice() = default;
  // What is still to be said is handed to the service first.
  ~Voice();
  Voice(const Voice&) = delete;
  Voice& operator=(const Voice&) = delete;

  // The player's choice. Turned on again after a failure, it tries the service again. With
  // `announce`, the change is said ("Speech on", "Speech off").
  void SetOn(bool on, bool announce);
  bool On() const;
  // Called on the game's thread; nothing while off.
  void Say(const Told& told);
  // Why the speech went off since the last call, for the player; empty when it did not.
  std::string TakeComplaint();

 private:
  struct Words {
    std::string text;
    bool passing;
  };
  // A player who presses keys far faster than words are said leaves no endless backlog.
  static constexpr std::size_t MostWaiting = 32;

  void Queue(Words words);
  void Run();

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Words> waiting_;
  std::string complaint_;
  bool on_ = false;
  bool connect_ = false;  // the thread is to (try to) connect
  bool stopping_ = false;
  std::thread thread_;
};
