#include "platform/speaker/inheriting_mutex.h"

// A system without priority inheritance (the attribute refused) still gets a working mutex.
InheritingMutex::InheritingMutex() {
  pthread_mutexattr_t attributes;
  pthread_mutexattr_init(&attributes);
  pthread_mutexattr_setprotocol(&attributes, PTHREAD_PRIO_INHERIT);
  if (pthread_mutex_init(&mutex_, &attributes) != 0) pthread_mutex_init(&mutex_, nullptr);
  // An initialised mutex no longer depends on its attributes, so they can go once both attempts
  // are over.
  pthread_mutexattr_destroy(&attributes);
}

InheritingMutex::~InheritingMutex() {
  pthread_mutex_destroy(&mutex_);
}

void InheritingMutex::lock() {
  pthread_mutex_lock(&mutex_);
}

void InheritingMutex::unlock() {
  pthread_mutex_unlock(&mutex_);
}
