#include "platform/sdl/realtime_priority.h"

#include <SDL.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>
#include <thread>

namespace {

// RealtimeKit's usual ceiling, and PipeWire's own clients sit near it: above every ordinary
// thread, below the sound server's.
constexpr int WantedPriority = 20;

// Round-robin, and not handed on to a child process (RealtimeKit asks that of every thread).
bool SetOwnPriority(int priority) {
  sched_param param{};
  param.sched_priority = priority;
  return sched_setscheduler(0, SCHED_RR | SCHED_RESET_ON_FORK, &param) == 0;
}

// What the resource limit allows where privileges do not: a lower priority than wanted is still
// above every ordinary thread.
int LimitedPriority() {
  rlimit limit{};
  if (getrlimit(RLIMIT_RTPRIO, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 0;
  return static_cast<int>(std::min<rlim_t>(limit.rlim_cur, WantedPriority));
}

bool RunsRealtime() {
  const int policy = sched_getscheduler(0) & ~SCHED_RESET_ON_FORK;
  return policy == SCHED_RR || policy == SCHED_FIFO;
}

}  // namespace

bool TakeRealtimePriority() {
  if (SetOwnPriority(WantedPriority)) return true;
  const int limited = LimitedPriority();
  if (limited > 0 && SetOwnPriority(limited)) return true;
  return SDL_LinuxSetThreadPriorityAndPolicy(gettid(), SDL_THREAD_PRIORITY_TIME_CRITICAL,
                                             SCHED_RR) == 0 &&
         RunsRealtime();
}

bool RealtimePriorityToBeHad() {
  bool granted = false;
  try {
    std::thread([&granted] { granted = TakeRealtimePriority(); }).join();
  } catch (const std::system_error&) {
    return false;  // no thread to ask with: memory ran out
  }
  return granted;
}
