#include "platform/os/nap.h"

#include <chrono>
#include <thread>

// Linux's nanosleep wakes within tens of microseconds of the time asked.
void Nap(int64_t us) {
  std::this_thread::sleep_for(std::chrono::microseconds(us));
}
