// The monotonic clock in nanoseconds: the clock the benchmark's driver stamps its keys with.
#pragma once

#include <chrono>

inline long long MonotonicNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
