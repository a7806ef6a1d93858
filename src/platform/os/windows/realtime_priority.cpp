// The Windows form: every process may put a thread on the highest priority of its class, which
// is what Windows' own audio clients run on.
#include "platform/os/realtime_priority.h"

#include <SDL.h>

bool TakeRealtimePriority() {
  return SDL_SetThreadPriority(SDL_THREAD_PRIORITY_TIME_CRITICAL) == 0;
}

bool RealtimePriorityToBeHad() {
  return true;
}
