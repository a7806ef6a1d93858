// A mutex for data that a real-time audio thread and the game's ordinary thread share. Where the
// system offers it (Linux), an ordinary thread holding it while the audio thread waits runs at
// the audio thread's priority until it lets go: on a busy machine the scheduler could otherwise
// keep the holder off the processor for longer than a sound buffer lasts, and the sound would
// break. Elsewhere (Windows' POSIX threads, the browser's) it is a plain mutex.
#pragma once

#include <pthread.h>

class InheritingMutex {
 public:
  InheritingMutex();
  ~InheritingMutex();
  InheritingMutex(const InheritingMutex&) = delete;
  InheritingMutex& operator=(const InheritingMutex&) = delete;

  void lock();
  void unlock();

 private:
  pthread_mutex_t mutex_;
};
