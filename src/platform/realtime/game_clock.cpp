#include "platform/realtime/game_clock.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace {

bool PresentFits(int64_t at_us, int64_t deadline_us, const PictureTiming& picture) {
  return at_us + picture.cost_us + GameClock::WakeEarlyUs < deadline_us;
}

}  // namespace

GameClock::GameClock(RealTime real, const ToneTimeline& speaker)
    : real_(std::move(real)), speaker_(speaker), origin_us_(real_()) {}

// A hold-up never stretches a tone: the clock jumps at the next silence.
void GameClock::CatchUp() {
  if (speaker_.Current() != 0) return;
  const int64_t real = RealUs();
  if (real - game_us_ > CatchUpUs) game_us_ = real;
}

int64_t GameClock::Stamp() {
  CatchUp();
  return game_us_;
}

int64_t GameClock::StartDelay(uint16_t ms) {
  CatchUp();
  game_us_ += int64_t{ms} * 1000;
  return game_us_;
}

void GameClock::Resync() {
  game_us_ = std::max(game_us_, RealUs());
}

bool GameClock::MayPresent(int64_t now_us, int64_t deadline_us, const PictureTiming& picture) {
  if (!picture.stale || now_us < picture.next_us) return false;
  return PresentFits(now_us, deadline_us, picture) || now_us >= picture.overdue_us;
}

// Naps while the deadline is far, then spins the last stretch, since a sleep may overshoot by a
// good part of a millisecond; a picture due on the way wakes the nap early. A host that does not
// spin naps to the deadline itself.
int64_t GameClock::NapUs(int64_t now_us, int64_t deadline_us, const PictureTiming& picture,
                         NapStyle style) {
  const int64_t left = deadline_us - now_us;
  if (left <= 0) return -1;
  if (style.spins && left <= WakeEarlyUs) return 0;
  int64_t wake = style.spins ? deadline_us - WakeEarlyUs : deadline_us;
  if (picture.stale) {
    wake = std::min(wake, PresentFits(picture.next_us, deadline_us, picture) ? picture.next_us
                                                                             : picture.overdue_us);
  }
  return std::clamp<int64_t>(wake - now_us, 0, style.longest_us);
}

uint32_t TimeOfDaySeed(int64_t jitter_us) {
  const int64_t us = std::chrono::duration_cast<std::chrono::microseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count() +
                     jitter_us;
  return static_cast<uint32_t>(us) ^ static_cast<uint32_t>(us >> 32);
}
