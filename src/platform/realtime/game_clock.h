// The game clock of a host that runs in real time. It moves by exactly the delays the game asks
// for, so tones and animations keep their lengths; it catches up with real time only when it has
// fallen far behind (the game was held up: stopped, or throttled in a hidden page) and whenever
// the game waits for input. It never catches up while a tone sounds, so a hold-up never stretches
// a tone: the clock jumps at the next silence, and the next tone is stamped with the real time.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/speaker/tone_timeline.h"

// Real time in microseconds, from any fixed origin. Called from the audio thread too.
using RealTime = std::function<int64_t()>;

// What a screen tells a wait about its next picture.
struct PictureTiming {
  bool stale = false;      // the picture shown is out of date
  int64_t next_us = 0;     // real time from which the next picture may go up
  int64_t overdue_us = 0;  // from then on it goes up even at the cost of a late end
  int64_t cost_us = 0;     // what a present lately takes
};

class GameClock {
 public:
  // Real time this far ahead of the game clock is not made up: the game was held up, not slow.
  static constexpr int64_t CatchUpUs = 100000;
  // A wait naps until this close to its deadline and spins the rest, for a sub-millisecond end.
  static constexpr int64_t WakeEarlyUs = 500;
  // Its naps are short, so that the window still answers the desktop during a long wait.
  static constexpr int64_t MaxNapUs = 4000;
  // A picture this long out of date goes up even at the cost of a late end of the wait.
  static constexpr int64_t OverdueAfterUs = 100000;

  // How a host naps. A desktop spins the last WakeEarlyUs before a deadline, for a
  // sub-millisecond end, and naps at most MaxNapUs at a time. A page's timers keep whole
  // milliseconds and its events come in while it naps: it neither spins nor cuts a nap short.
  struct NapStyle {
    bool spins;
    int64_t longest_us;
  };
  static constexpr NapStyle DesktopNaps = {true, MaxNapUs};
  static constexpr NapStyle PageNaps = {false, INT64_MAX};

  // Game clock zero is the real time now. The clock never catches up while `speaker` sounds.
  GameClock(RealTime real, const ToneTimeline& speaker);

  // Real time on the game clock's scale. Safe on any thread.
  int64_t RealUs() const { return real_() - origin_us_; }
  // Game clock zero on the real time's own scale.
  int64_t OriginUs() const { return origin_us_; }
  // What a change of the speaker is stamped with.
  int64_t Stamp();
  // Moves the clock on by a Delay of `ms` and returns the deadline, in real time.
  int64_t StartDelay(uint16_t ms);
  // The game waits for input: it has no pace of its own to keep.
  void Resync();

  // During a wait for `deadline_us`: whether a new picture goes up now. It does when it is due and
  // there is time for it before the deadline, or when it has waited so long that a late end is
  // the lesser harm.
  static bool MayPresent(int64_t now_us, int64_t deadline_us, const PictureTiming& picture);
  // How long the wait naps next: 0 spins, a negative value ends the wait.
  static int64_t NapUs(int64_t now_us, int64_t deadline_us, const PictureTiming& picture,
                       NapStyle style = DesktopNaps);

 private:
  void CatchUp();

  RealTime real_;
  const ToneTimeline& speaker_;
  int64_t origin_us_;
  int64_t game_us_ = 0;
};

// Seed for Randomize from the time of day, `jitter_us` mixed in.
uint32_t TimeOfDaySeed(int64_t jitter_us = 0);
