// The speaker's sound as the desktop host renders it, sample by sample. A square wave built only
// from the odd harmonics that the sample rate can carry, so even the 8000 Hz chirp has no alias
// products; each change of tone is a short raised-cosine crossfade centred on its sample, so edges
// do not click and every tone lasts exactly as many samples as it should. The browser host renders
// nothing itself: it plays the page's Web Audio square oscillator, at this Level and with a linear
// gain ramp RampSeconds long at each start and stop.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "platform/speaker/tone_timeline.h"

class SquareWave {
 public:
  // Amplitude of the fundamental, as a fraction of full scale. No sample ever goes beyond it.
  static constexpr double Level = 0.30;
  // Harmonics stop below this fraction of the sample rate, fading out from FadeFrom.
  static constexpr double BandLimit = 0.45;
  static constexpr double FadeFrom = 0.40;
  static constexpr int MaxHarmonics = 128;
  // Length of the crossfade at a change of tone, in seconds; the browser's gain ramp too.
  static constexpr double RampSeconds = 0.0005;

  explicit SquareWave(int sample_rate);

  int SampleRate() const { return sample_rate_; }
  // How many samples before a change Render must know of it: the first half of its crossfade.
  int Lead() const { return ramp_ / 2; }
  // From sample `at` on (counting every sample rendered) the speaker sounds `hz`, 0 for off.
  // Changes come in order; one that is already due sounds at once.
  void Schedule(int64_t at, uint16_t hz);
  void Render(std::span<int16_t> out);
  // Samples rendered so far.
  int64_t Position() const { return position_; }
  // Nothing sounds and nothing is scheduled.
  bool Silent() const { return voice_count_ == 0 && changes_.empty(); }

 private:
  // One tone: an oscillator with its harmonic weights and a gain that ramps in or out.
  struct Voice {
    double phase = 0;  // in cycles, 0 to 1
    double step = 0;   // cycles per sample
    int harmonics = 0;
    std::array<double, MaxHarmonics> weight{};
    double gain = 0, gain_from = 0, gain_to = 0;
    int ramp_done = 0;  // samples of the current ramp already played; the ramp's length when still
  };
  struct Change {
    int64_t at;
    uint16_t hz;
  };
  static constexpr int MaxVoices = 4;

  void Begin(uint16_t hz);
  void SetUp(Voice& voice, uint16_t hz) const;
  double NextSample(Voice& voice) const;
  void DropFinishedVoices();

  int sample_rate_;
  int ramp_;
  std::vector<double> ramp_shape_;  // raised cosine from 0 to 1, one value per sample of a ramp
  std::array<Voice, MaxVoices> voices_{};
  int voice_count_ = 0;  // voices_[voice_count_ - 1] is the newest
  std::deque<Change> changes_;
  int64_t position_ = 0;
};

// The tone timeline played through a SquareWave. A change stamped t on the game clock sounds at
// real time t + latency: late enough that the game has stamped it before its samples are due, and
// fixed, so every duration comes out to the sample whatever the buffer size.
class SpeakerStream {
 public:
  SpeakerStream(int sample_rate, int64_t latency_us);

  // Renders the next samples. `now_us` is the real time, on the game clock's scale, at which the
  // device asks for them.
  void Fill(ToneTimeline& timeline, int64_t now_us, std::span<int16_t> out);
  // Schedules every change the timeline holds, however far ahead, at its sample.
  void Absorb(ToneTimeline& timeline);
  // Silent for a while with nothing scheduled: the device may stop until the next tone.
  bool Resting() const;

 private:
  int64_t SampleOf(int64_t time_us) const;
  void Schedule(const ToneChange& change);
  int64_t TimeOfSample(int64_t sample) const;
  void Anchor(const ToneTimeline& timeline, int64_t now_us);
  void AnchorAfterHoldUp(const ToneTimeline& timeline, int64_t now_us, int64_t estimate,
                         int64_t drift);
  void SetAnchor(int64_t anchor_us);

  SquareWave wave_;
  int64_t latency_us_;
  // Real time of sample 0. Set by the first Fill and set again after a long silence, so that the
  // device's clock drifting from ours never eats into the latency.
  int64_t anchor_us_ = 0;
  bool anchored_ = false;
  int64_t quiet_since_ = 0;  // first sample of the current silence
  int64_t last_fill_us_ = 0;
  bool held_up_ = false;  // the device stopped asking for a while, and is not yet put right
};
