/*
 * Advances the clock through the timeline's jumps, delays and inputs. A delay counts from the
 * jump's target: 500 jumping to 2000, plus 3 ms, ends at 5000.
 */
#include "platform/playback/playback_clock.h"

#include <algorithm>

int64_t PlaybackClock::Read() {
  now_us_ = timeline_.ReadClock(now_us_).value_or(now_us_);
  return now_us_;
}

int64_t PlaybackClock::StartDelay(uint16_t ms) {
  now_us_ = timeline_.ClockJumpAt(now_us_).value_or(now_us_) + int64_t{ms} * 1000;
  return now_us_;
}

std::optional<int64_t> PlaybackClock::SkipToNextInput() {
  if (timeline_.Empty()) return std::nullopt;
  now_us_ = std::max(now_us_, timeline_.NextUs());
  return now_us_;
}
