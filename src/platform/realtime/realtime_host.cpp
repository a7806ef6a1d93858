#include "platform/realtime/realtime_host.h"

#include <algorithm>
#include <utility>

#include "platform/host/host.h"

RealtimeHost::RealtimeHost(RealTime real, GameClock::NapStyle naps)
    : clock_(std::move(real), Speaker()), naps_(naps) {}

// Showing a recording, the clock is the recording's: its jumps, and none of this run's.
int64_t RealtimeHost::Clock() {
  return playback_ ? playback_->Read() : clock_.Stamp();
}

void RealtimeHost::Delay(uint16_t ms) {
  WakeSpeaker();
  if (!playback_) return WaitUntil(clock_.StartDelay(ms));
  WaitUntil(playback_->StartDelay(ms));
  playback_->Deliver();
}

// Keeps events flowing and the picture up to date until the deadline.
void RealtimeHost::WaitUntil(int64_t deadline_us) {
  for (;;) {
    TakeEvents();
    int64_t now = clock_.RealUs();
    if (GameClock::MayPresent(now, deadline_us, Picture())) {
      Present(now);
      now = clock_.RealUs();
    }
    const int64_t nap = GameClock::NapUs(now, deadline_us, Picture(), naps_);
    if (nap < 0) return;
    if (nap > 0) Nap(nap);
  }
}

void RealtimeHost::Pump(bool idle) {
  WakeSpeaker();
  if (playback_) return PumpPlayback(idle);
  const bool input = TakeEvents();
  if (idle && !input) {
    PresentIfDue();
    WaitForEvent(IdleTimeoutMs());
    TakeEvents();
  }
  PresentIfDue();
  if (idle) clock_.Resync();
}

// A recording's inputs reach the game when the clock comes to their time; waiting for one, the
// clock goes there in real time.
void RealtimeHost::PumpPlayback(bool idle) {
  TakeEvents();
  const bool delivered = playback_->Deliver();
  PresentIfDue();
  if (delivered || !idle) return;
  const auto next = playback_->SkipToNextInput();
  if (!next) {
    // The recording is over; its last screen stays until the window is closed.
    WaitForEvent(IdleTimeoutMs());
    return;
  }
  WaitUntil(*next);
  playback_->Deliver();
}

void RealtimeHost::PresentIfDue() {
  const PictureTiming picture = Picture();
  if (!picture.stale) return;
  const int64_t now = clock_.RealUs();
  if (now >= picture.next_us) Present(now);
}

int RealtimeHost::IdleTimeoutMs() {
  const int speaker = SpeakerRestMs();
  const PictureTiming picture = Picture();
  if (!picture.stale) return speaker;
  const int64_t left = picture.next_us - clock_.RealUs();
  const int wait = static_cast<int>(std::max<int64_t>(1, (left + 999) / 1000));
  return speaker < 0 ? wait : std::min(speaker, wait);
}

uint32_t RealtimeHost::TimeOfDaySeed() {
  if (playback_) {
    if (const auto seed = playback_->TakeSeed()) return *seed;
  }
  return SeedOfTheDay();
}
