#include "platform/playback/input_timeline.h"

#include <algorithm>

#include "platform/host/host.h"

void InputTimeline::Add(int64_t at_us, const InputEvent& event) {
  if (!inputs_.empty() && at_us < inputs_.back().time_us) sorted_ = false;
  inputs_.push_back({at_us, event});
}

void InputTimeline::Sort() {
  if (sorted_) return;
  // Stable, so a press and release at the same time keep their order.
  std::stable_sort(inputs_.begin(), inputs_.end(),
                   [](const Timed& a, const Timed& b) { return a.time_us < b.time_us; });
  sorted_ = true;
}

// Needs at least one input; check Empty first.
int64_t InputTimeline::NextUs() {
  Sort();
  return inputs_.front().time_us;
}

bool InputTimeline::DeliverUntil(int64_t now_us) {
  Sort();
  bool delivered = false;
  while (!inputs_.empty() && inputs_.front().time_us <= now_us) {
    const InputEvent event = inputs_.front().event;
    // Removed before the hand-over, so an input that ends the run is not left queued.
    inputs_.pop_front();
    delivered = true;
    TakeInput(event);
  }
  return delivered;
}

std::optional<int64_t> InputTimeline::ReadClock(int64_t now_us) {
  if (now_us != last_read_us_) {
    last_read_us_ = now_us;
    reads_ = 0;
  }
  const int reading = reads_++;
  auto passed = [&](const ReadingJump& j) {
    return j.at_us < now_us || (j.at_us == now_us && j.reading < reading);
  };
  while (!reading_jumps_.empty() && passed(reading_jumps_.front())) reading_jumps_.pop_front();
  if (reading_jumps_.empty() || reading_jumps_.front().at_us != now_us ||
      reading_jumps_.front().reading != reading) {
    return std::nullopt;
  }
  last_read_us_ = reading_jumps_.front().to_us;
  // The jumped reading counts as the first at its new time, so another reading there is number 1,
  // not 0.
  reads_ = 1;
  reading_jumps_.pop_front();
  return last_read_us_;
}

std::optional<uint32_t> InputTimeline::TakeSeed() {
  if (seeds_.empty()) return std::nullopt;
  const uint32_t seed = seeds_.front();
  seeds_.pop_front();
  return seed;
}

std::optional<int64_t> InputTimeline::ClockJumpAt(int64_t now_us) {
  // A jump the run has passed by can no longer apply.
  while (!jumps_.empty() && jumps_.front().at_us < now_us) jumps_.pop_front();
  if (jumps_.empty() || jumps_.front().at_us != now_us) return std::nullopt;
  const int64_t to = jumps_.front().to_us;
  jumps_.pop_front();
  return to;
}
