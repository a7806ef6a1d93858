#include "platform/speaker/tone_timeline.h"

#include <algorithm>
#include <mutex>

void ToneTimeline::Set(int64_t time_us, uint16_t hz) {
  std::lock_guard lock(mutex_);
  if (hz == current_) return;  // the speaker already sounds so
  current_ = hz;
  pending_.push_back({time_us, hz});
  if (keep_history_) history_.push_back({time_us, hz});
}

std::vector<ToneChange> ToneTimeline::TakeUntil(int64_t until_us) {
  std::lock_guard lock(mutex_);
  const auto end = std::find_if(pending_.begin(), pending_.end(),
                                [until_us](const ToneChange& c) { return c.time_us >= until_us; });
  std::vector<ToneChange> taken(pending_.begin(), end);
  pending_.erase(pending_.begin(), end);
  return taken;
}

std::optional<int64_t> ToneTimeline::FirstPendingUs() const {
  std::lock_guard lock(mutex_);
  if (pending_.empty()) return std::nullopt;
  return pending_.front().time_us;
}

std::vector<ToneChange> ToneTimeline::History() const {
  std::lock_guard lock(mutex_);
  return history_;
}

// No lock: the game asks at every stamp of its clock, spinning towards a deadline too, and the
// audio thread, on a real-time priority, would wait behind it for the lock.
uint16_t ToneTimeline::Current() const {
  return current_;
}

void ToneTimeline::KeepHistory(bool on) {
  std::lock_guard lock(mutex_);
  keep_history_ = on;
}
