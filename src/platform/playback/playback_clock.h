// The game clock of a host that plays a timeline (a script, or a recording shown): it moves only
// by the game's delays and by its waits for the next input, and it makes every reading, jump and
// seed the recording kept, so a recorded run plays as it was recorded. The headless host runs on
// it; a real-time host shows a recording on it.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "platform/playback/input_timeline.h"

class PlaybackClock {
 public:
  explicit PlaybackClock(InputTimeline timeline = {}) : timeline_(std::move(timeline)) {}

  InputTimeline& Timeline() { return timeline_; }
  int64_t NowUs() const { return now_us_; }

  // A reading of the clock (Host::Clock): where the recording found it, when it had jumped.
  int64_t Read();
  // A Delay of `ms` starts, later when the recorded host began it late; returns where it ends,
  // where the clock now stands.
  int64_t StartDelay(uint16_t ms);
  // The game waits for input: the clock goes to the next input's time (never back), which it
  // returns; nothing when the timeline has no more input.
  std::optional<int64_t> SkipToNextInput();
  // Hands the game every input due by now; true when there was any.
  bool Deliver() { return timeline_.DeliverUntil(now_us_); }
  // The seed the recording kept for the next Randomize, if any.
  std::optional<uint32_t> TakeSeed() { return timeline_.TakeSeed(); }

 private:
  InputTimeline timeline_;
  int64_t now_us_ = 0;
};
