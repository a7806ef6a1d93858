// A host in real time: the game's clock, its waits and its polls, written once for every such
// host. The game clock keeps the game's pace against real time (GameClock); a Delay naps to its
// deadline, taking events and putting up a due picture on the way; a poll loop that changes
// nothing sleeps until the next event, so an idle game costs no CPU. A host completes it with
// hooks: take the pending events, nap, wait for the next event, and the picture's timing and its
// present. It may show a recording instead of the player's input, on the recording's clock.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/host/host.h"
#include "platform/playback/input_timeline.h"
#include "platform/playback/playback_clock.h"
#include "platform/realtime/game_clock.h"

class RealtimeHost : public Host {
 public:
  int64_t Clock() final;
  void Delay(uint16_t ms) final;
  void Pump(bool idle) final;
  uint32_t TimeOfDaySeed() final;
  // It sounds every tone as it comes; a long run would pile up every one kept.
  bool KeepsToneHistory() const final { return false; }

  // Shows a recording instead of taking the player's input: its inputs reach the game when the
  // clock comes to their time, and the clock makes the recording's readings and jumps.
  void Play(InputTimeline recording) { playback_.emplace(std::move(recording)); }

 protected:
  // `real` is the host's real time in microseconds; `naps` how it naps.
  RealtimeHost(RealTime real, GameClock::NapStyle naps);

  bool Playing() const { return playback_.has_value(); }
  // A new picture goes up when the one shown is stale and the next is due.
  void PresentIfDue();

  // Takes every pending event; true when any of them was input for the game.
  virtual bool TakeEvents() = 0;
  // Sleeps about `us` microseconds (more than 0); input that arrives meanwhile waits for
  // TakeEvents.
  virtual void Nap(int64_t us) = 0;
  // Sleeps until the next event, or `timeout_ms` at the most when that is not negative.
  virtual void WaitForEvent(int timeout_ms) = 0;
  // The picture shown: whether it is stale, when the next may go up, what a present costs.
  virtual PictureTiming Picture() const = 0;
  virtual void Present(int64_t now_us) = 0;
  // Before each wait and poll: the speaker takes the changes stamped since.
  virtual void WakeSpeaker() {}
  // How long the speaker may still want the host awake before it rests; -1 for ever.
  virtual int SpeakerRestMs() { return -1; }
  // The seed of a run that shows no recording: the time of day.
  virtual uint32_t SeedOfTheDay() { return ::TimeOfDaySeed(); }

  GameClock clock_;

 private:
  void WaitUntil(int64_t deadline_us);
  void PumpPlayback(bool idle);
  // How long an idle wait may last: until the next picture is due or the speaker can rest, or
  // for ever when neither is waited for.
  int IdleTimeoutMs();

  GameClock::NapStyle naps_;
  std::optional<PlaybackClock> playback_;
};
