// The speaker as a timeline of frequency changes stamped with the game clock. The game writes it
// through Sound and NoSound; an audio renderer reads it from another thread. A Sound at the
// frequency already sounding is no change.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/speaker/inheriting_mutex.h"

struct ToneChange {
  int64_t time_us;  // game clock
  uint16_t hz;      // 0: speaker off
  bool operator==(const ToneChange&) const = default;
};

class ToneTimeline {
 public:
  void Set(int64_t time_us, uint16_t hz);
  // Removes and returns every change stamped before `until_us`, in order.
  std::vector<ToneChange> TakeUntil(int64_t until_us);
  // The stamp of the first change still to be taken, if any.
  std::optional<int64_t> FirstPendingUs() const;
  // Everything recorded, for logs and tests (unless KeepHistory(false)).
  std::vector<ToneChange> History() const;
  void KeepHistory(bool on);
  uint16_t Current() const;

 private:
  mutable InheritingMutex mutex_;  // the audio thread takes changes under it
  std::vector<ToneChange> pending_;
  std::vector<ToneChange> history_;
  std::atomic<uint16_t> current_ = 0;
  bool keep_history_ = true;
};
