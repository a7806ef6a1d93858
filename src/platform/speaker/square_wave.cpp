#include "platform/speaker/square_wave.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

constexpr int64_t MicrosPerSecond = 1000000;
// How far the device's clock may wander from ours before a long silence puts it right.
constexpr int64_t ResyncUs = 5000;
// A device that asks for nothing this long was held up with the game (the process stopped): its
// samples have fallen behind by the stall.
constexpr int64_t HeldUpUs = 100000;

int64_t FloorDiv(int64_t a, int64_t b) {
  return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0);
}
int64_t CeilDiv(int64_t a, int64_t b) {
  return -FloorDiv(-a, b);
}

// Full weight up to FadeFrom of the sample rate, then a cosine fade to nothing at BandLimit.
double Taper(double fraction_of_rate) {
  if (fraction_of_rate <= SquareWave::FadeFrom) return 1.0;
  const double t =
      (fraction_of_rate - SquareWave::FadeFrom) / (SquareWave::BandLimit - SquareWave::FadeFrom);
  const double c = std::cos(std::numbers::pi / 2 * t);
  return c * c;
}

}  // namespace

SquareWave::SquareWave(int sample_rate)
    : sample_rate_(sample_rate),
      ramp_(2 * std::max(1, static_cast<int>(std::lround(RampSeconds * sample_rate / 2)))) {
  // sin² over the ramp: its values and their mirror images add up to 1, so the half-way point sits
  // exactly on the change and a tone keeps its length.
  ramp_shape_.resize(ramp_);
  for (int i = 0; i < ramp_; ++i) {
    const double s = std::sin(std::numbers::pi * (i + 0.5) / (2.0 * ramp_));
    ramp_shape_[i] = s * s;
  }
}

void SquareWave::Schedule(int64_t at, uint16_t hz) {
  changes_.push_back({at, hz});
}

void SquareWave::SetUp(Voice& voice, uint16_t hz) const {
  voice.step = static_cast<double>(hz) / sample_rate_;
  voice.harmonics = 0;
  for (int k = 0; hz != 0 && k < MaxHarmonics; ++k) {
    const int order = 2 * k + 1;
    const double fraction = order * voice.step;
    if (fraction >= BandLimit) break;
    voice.weight[k] = Taper(fraction) / order;
    voice.harmonics = k + 1;
  }
}

// Every voice sounding fades out; the new tone, if it can be heard at all, fades in from the
// newest voice's phase.
void SquareWave::Begin(uint16_t hz) {
  const double phase = voice_count_ > 0 ? voices_[voice_count_ - 1].phase : 0.0;
  for (int i = 0; i < voice_count_; ++i) {
    voices_[i].gain_from = voices_[i].gain;
    voices_[i].gain_to = 0;
    voices_[i].ramp_done = 0;
  }
  Voice fresh;
  SetUp(fresh, hz);
  if (fresh.harmonics == 0) return;
  if (voice_count_ == MaxVoices) {
    std::move(voices_.begin() + 1, voices_.end(), voices_.begin());
    --voice_count_;
  }
  fresh.phase = phase;
  fresh.gain_to = 1;
  voices_[voice_count_++] = fresh;
}

double SquareWave::NextSample(Voice& voice) const {
  if (voice.ramp_done < ramp_) {
    voice.gain = voice.gain_from + (voice.gain_to - voice.gain_from) * ramp_shape_[voice.ramp_done];
    ++voice.ramp_done;
  }
  // sin((2k+1)x) from the two odd harmonics below it: sin((n+2)x) = 2cos(2x)sin(nx) - sin((n-2)x).
  const double angle = 2 * std::numbers::pi * voice.phase;
  const double first = std::sin(angle);
  const double twice_cos = 2 * std::cos(2 * angle);
  double below = -first, at = first, sum = voice.weight[0] * first;
  for (int k = 1; k < voice.harmonics; ++k) {
    const double next = twice_cos * at - below;
    below = at;
    at = next;
    sum += voice.weight[k] * at;
  }
  voice.phase += voice.step;
  if (voice.phase >= 1) voice.phase -= 1;
  return voice.gain * sum;
}

void SquareWave::DropFinishedVoices() {
  const auto end =
      std::remove_if(voices_.begin(), voices_.begin() + voice_count_,
                     [this](const Voice& v) { return v.gain_to == 0 && v.ramp_done >= ramp_; });
  voice_count_ = static_cast<int>(end - voices_.begin());
}

void SquareWave::Render(std::span<int16_t> out) {
  constexpr double FullScale = 32767;
  for (int16_t& sample : out) {
    while (!changes_.empty() && changes_.front().at - Lead() <= position_) {
      Begin(changes_.front().hz);
      changes_.pop_front();
    }
    double sum = 0;
    for (int i = 0; i < voice_count_; ++i) sum += NextSample(voices_[i]);
    DropFinishedVoices();
    sample = static_cast<int16_t>(std::lround(std::clamp(sum, -1.0, 1.0) * Level * FullScale));
    ++position_;
  }
}

SpeakerStream::SpeakerStream(int sample_rate, int64_t latency_us)
    : wave_(sample_rate), latency_us_(latency_us) {}

// The nearest sample to a game-clock time, halves rounded up.
int64_t SpeakerStream::SampleOf(int64_t time_us) const {
  return FloorDiv((time_us + latency_us_ - anchor_us_) * wave_.SampleRate() + MicrosPerSecond / 2,
                  MicrosPerSecond);
}

// The earliest game-clock time whose sample is `sample` or later.
int64_t SpeakerStream::TimeOfSample(int64_t sample) const {
  return anchor_us_ - latency_us_ +
         CeilDiv(sample * MicrosPerSecond - MicrosPerSecond / 2, wave_.SampleRate());
}

bool SpeakerStream::Resting() const {
  return anchored_ && wave_.Silent() && wave_.Position() - quiet_since_ >= wave_.SampleRate() / 2;
}

// A device that takes samples faster than real time would bring each change's sample due before
// the game has stamped it: that is put right at the first silence. One that takes them slower only
// adds latency, put right after a long silence so that the gaps between tones keep their length.
void SpeakerStream::Anchor(const ToneTimeline& timeline, int64_t now_us) {
  if (anchored_ && now_us - last_fill_us_ > HeldUpUs) held_up_ = true;
  last_fill_us_ = now_us;
  const int64_t estimate =
      now_us - FloorDiv(wave_.Position() * MicrosPerSecond, wave_.SampleRate());
  const int64_t drift = estimate - anchor_us_;
  if (drift <= ResyncUs) held_up_ = false;
  if (!anchored_ || (wave_.Silent() && drift < -ResyncUs) || (Resting() && drift > ResyncUs)) {
    SetAnchor(estimate);
  } else if (held_up_ && wave_.Silent()) {
    AnchorAfterHoldUp(timeline, now_us, estimate, drift);
  }
}

// Held up with the game, the device's samples fell behind by the hold-up. A change stamped before
// it lies nearer the old time than the new, and sounds on the old clock, as the tone it belongs
// to did. The first change stamped since then sounds its latency after its stamp, or half of it
// after now when the game stamped it later than that (it had not yet caught up with real time),
// and every one after it keeps its place from there.
void SpeakerStream::AnchorAfterHoldUp(const ToneTimeline& timeline, int64_t now_us,
                                      int64_t estimate, int64_t drift) {
  const std::optional<int64_t> next = timeline.FirstPendingUs();
  if (!next || *next < now_us - drift / 2) return;
  SetAnchor(estimate - std::max<int64_t>(0, now_us - *next - latency_us_ / 2));
}

void SpeakerStream::SetAnchor(int64_t anchor_us) {
  anchor_us_ = anchor_us;
  anchored_ = true;
  held_up_ = false;
}

void SpeakerStream::Fill(ToneTimeline& timeline, int64_t now_us, std::span<int16_t> out) {
  Anchor(timeline, now_us);
  const int64_t horizon = wave_.Position() + static_cast<int64_t>(out.size()) + wave_.Lead();
  for (const ToneChange& change : timeline.TakeUntil(TimeOfSample(horizon))) Schedule(change);
  wave_.Render(out);
  if (!wave_.Silent()) quiet_since_ = wave_.Position();
}

void SpeakerStream::Absorb(ToneTimeline& timeline) {
  if (!anchored_) return;
  for (const ToneChange& change : timeline.TakeUntil(INT64_MAX)) Schedule(change);
}

// A change the game stamped after its sample was due (its thread was held up beyond the latency,
// as on a busy machine) sounds at once, and every later change moves back with it: the tone it
// starts keeps its length, and so do the ones after it. The next long silence takes the added
// latency away again.
void SpeakerStream::Schedule(const ToneChange& change) {
  const int64_t late = wave_.Position() + wave_.Lead() - SampleOf(change.time_us);
  if (late > 0) anchor_us_ -= CeilDiv(late * MicrosPerSecond, wave_.SampleRate());
  wave_.Schedule(SampleOf(change.time_us), change.hz);
}
