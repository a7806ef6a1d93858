#include "platform/speaker/square_wave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <iterator>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "platform/realtime/game_clock.h"
#include "platform/speaker/tone_timeline.h"
#include "support/case_names.h"

namespace {

using Spectrum = std::vector<std::complex<double>>;

constexpr double Pi = std::numbers::pi;
const int PeakSample = static_cast<int>(std::lround(SquareWave::Level * 32767));

// In-place radix-2 FFT; the size is a power of two.
void Fft(Spectrum& a) {
  const std::size_t n = a.size();
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; (j & bit) != 0; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (std::size_t len = 2; len <= n; len <<= 1) {
    const std::complex<double> step = std::polar(1.0, -2 * Pi / static_cast<double>(len));
    for (std::size_t start = 0; start < n; start += len) {
      std::complex<double> w = 1;
      for (std::size_t k = 0; k < len / 2; ++k, w *= step) {
        const std::complex<double> odd = a[start + k + len / 2] * w;
        a[start + k + len / 2] = a[start + k] - odd;
        a[start + k] += odd;
      }
    }
  }
}

void InverseFft(Spectrum& a) {
  for (auto& v : a) v = std::conj(v);
  Fft(a);
  for (auto& v : a) v = std::conj(v) / static_cast<double>(a.size());
}

// The amplitude envelope of a single sinusoid whose loudness changes slowly against its
// frequency: the magnitude of the analytic signal.
std::vector<double> Envelope(const std::vector<int16_t>& samples) {
  Spectrum a(samples.begin(), samples.end());
  Fft(a);
  for (std::size_t k = 1; k < a.size() / 2; ++k) a[k] *= 2.0;
  for (std::size_t k = a.size() / 2 + 1; k < a.size(); ++k) a[k] = 0;
  InverseFft(a);
  std::vector<double> envelope;
  for (const auto& v : a) envelope.push_back(std::abs(v));
  return envelope;
}

// One steady tone, its first crossfade left out.
std::vector<int16_t> SteadyTone(int rate, uint16_t hz, std::size_t count) {
  SquareWave wave(rate);
  wave.Schedule(0, hz);
  std::vector<int16_t> warm_up(static_cast<std::size_t>(wave.Lead()) * 4);
  wave.Render(warm_up);
  std::vector<int16_t> samples(count);
  wave.Render(samples);
  return samples;
}

// A run of sound: the tone and one crossfade long (its outermost samples may round to 0).
struct SoundRun {
  std::size_t first, end;
  int Length() const { return static_cast<int>(end - first); }
};

std::vector<SoundRun> SoundRuns(const std::vector<int16_t>& samples) {
  std::vector<SoundRun> runs;
  for (std::size_t i = 0; i < samples.size();) {
    if (samples[i] == 0) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < samples.size() &&
           (samples[end] != 0 || (end + 1 < samples.size() && samples[end + 1] != 0)))
      ++end;
    runs.push_back({i, end});
    i = end;
  }
  return runs;
}

// Plays a timeline as an audio device would: `buffer`-sample requests at their real times.
std::vector<int16_t> PlayTimeline(ToneTimeline& timeline, int rate, int buffer, std::size_t count) {
  SpeakerStream stream(rate, 35000);
  std::vector<int16_t> samples(count);
  for (std::size_t at = 0; at < count; at += buffer) {
    const std::size_t n = std::min<std::size_t>(buffer, count - at);
    const int64_t now_us = static_cast<int64_t>(at) * 1000000 / rate;
    stream.Fill(timeline, now_us, std::span<int16_t>(samples).subspan(at, n));
  }
  return samples;
}

struct ToneCase {
  int rate;
  int buffer;
  int64_t start_us;
  int ms;
};

class ToneDuration : public testing::TestWithParam<ToneCase> {};

// Durations are whole samples whatever the buffer size and wherever the tone starts: a 100 ms
// tone is 4800 samples at 48 kHz, never rounded to a buffer.
TEST_P(ToneDuration, IsSampleExact) {
  const ToneCase c = GetParam();
  ToneTimeline timeline;
  timeline.Set(c.start_us, 8000);
  timeline.Set(c.start_us + c.ms * 1000, 0);
  const std::vector<double> envelope = Envelope(PlayTimeline(timeline, c.rate, c.buffer, 32768));

  // The steady level: the median of the louder half, which ripples at the edges cannot move.
  const double peak = *std::max_element(envelope.begin(), envelope.end());
  std::vector<double> loud;
  std::copy_if(envelope.begin(), envelope.end(), std::back_inserter(loud),
               [peak](double e) { return e > peak / 2; });
  std::nth_element(loud.begin(), loud.begin() + loud.size() / 2, loud.end());
  const double level = loud[loud.size() / 2];
  double sum = 0;
  for (const double e : envelope) sum += e;
  EXPECT_NEAR(level, PeakSample, PeakSample * 0.01);
  EXPECT_NEAR(sum / level, c.ms * c.rate / 1000.0, 0.25);
}

INSTANTIATE_TEST_SUITE_P(
    Speaker, ToneDuration,
    testing::Values(ToneCase{48000, 512, 20000, 100}, ToneCase{48000, 512, 20013, 10},
                    ToneCase{48000, 1024, 31337, 50}, ToneCase{44100, 441, 20000, 100},
                    ToneCase{44100, 1024, 27771, 20}, ToneCase{44100, 512, 20000, 600}),
    [](const auto& info) {
      const ToneCase& c = info.param;
      return std::to_string(c.ms) + "msFrom" + std::to_string(c.start_us) + "usAt" +
             std::to_string(c.rate) + "HzIn" + std::to_string(c.buffer) + "SampleBuffers";
    });

// A run of back-to-back tones (a chirp: 8000 then 3000 Hz, 10 ms each) starts each change on its
// own sample, so the chirp spans exactly its 20 ms.
TEST(SpeakerStream, ChangesFollowEachOtherAtTheirSamples) {
  ToneTimeline timeline;
  timeline.Set(40000, 8000);
  timeline.Set(50000, 3000);
  timeline.Set(60000, 0);
  const std::vector<int16_t> samples = PlayTimeline(timeline, 48000, 512, 8192);
  // Sound begins half a crossfade before the first change and ends half a crossfade after the last.
  const auto first = std::find_if(samples.begin(), samples.end(), [](int16_t s) { return s != 0; });
  const auto last =
      std::find_if(samples.rbegin(), samples.rend(), [](int16_t s) { return s != 0; });
  const int64_t span = (samples.rend() - last) - (first - samples.begin());
  const int ramp = 2 * SquareWave(48000).Lead();
  EXPECT_NEAR(span, 960 + ramp, 2);
  EXPECT_EQ(first - samples.begin(), (40000 + 35000) * 48 / 1000 - ramp / 2 + 1);
}

// A device that takes its samples 7% faster than real time (SDL's disk writer pacing 10.7 ms
// buffers in whole milliseconds does) comes upon each change before the game has stamped it,
// unless the stream puts its clock right in the silences. Ticks like a pull's: 100 ms each,
// 50 to 280 ms apart, stamped as real time reaches them.
TEST(SpeakerStream, KeepsEveryToneWholeOnADeviceThatRunsFast) {
  constexpr int Rate = 48000, Buffer = 512, Ticks = 25;
  std::vector<ToneChange> game;
  int64_t t = 100000;
  for (int i = 0; i < Ticks; ++i) {
    game.push_back({t, 8000});
    game.push_back({t + 100000, 0});
    t += 100000 + 50000 + 10000 * i;
  }
  ToneTimeline timeline;
  SpeakerStream stream(Rate, 35000);
  std::vector<int16_t> samples(static_cast<std::size_t>(t) * Rate / 1000000 * 100 / 93 + Rate);
  std::size_t stamped = 0;
  for (std::size_t at = 0; at + Buffer <= samples.size(); at += Buffer) {
    const int64_t now_us = static_cast<int64_t>(at) * 1000000 / Rate * 93 / 100;
    for (; stamped < game.size() && game[stamped].time_us <= now_us; ++stamped) {
      timeline.Set(game[stamped].time_us, game[stamped].hz);
    }
    stream.Fill(timeline, now_us, std::span<int16_t>(samples).subspan(at, Buffer));
  }
  const std::vector<SoundRun> runs = SoundRuns(samples);
  const int whole = 4800 + 2 * SquareWave(Rate).Lead();
  ASSERT_EQ(runs.size(), static_cast<std::size_t>(Ticks));
  for (const SoundRun& run : runs) EXPECT_NEAR(run.Length(), whole, 3);
}

// A game thread held up past the latency on a busy machine stamps a tick after its samples were
// due: 60 ms late for the fourth tick and 40 ms for the eighteenth, against a latency of 35 ms
// less a buffer. The late ticks sound at once, whole, and every tick after them keeps its length
// and its pause; only the pauses before the late ticks grow.
TEST(SpeakerStream, KeepsEveryToneWholeWhenTheGameStampsLate) {
  constexpr int Rate = 48000, Buffer = 512, Ticks = 25;
  struct Stamped {
    ToneChange change;
    int64_t late_us;
  };
  std::vector<Stamped> game;
  int64_t t = 100000;
  for (int i = 0; i < Ticks; ++i) {
    const int64_t late = i == 3 ? 60000 : i == 17 ? 40000 : 0;
    game.push_back({{t, 500}, late});
    game.push_back({{t + 100000, 0}, 0});
    t += 100000 + 50000 + 10000 * i;
  }
  ToneTimeline timeline;
  SpeakerStream stream(Rate, 35000);
  std::vector<int16_t> samples(static_cast<std::size_t>(t + 500000) * Rate / 1000000);
  std::size_t stamped = 0;
  for (std::size_t at = 0; at + Buffer <= samples.size(); at += Buffer) {
    const int64_t now_us = static_cast<int64_t>(at) * 1000000 / Rate;
    for (; stamped < game.size() && game[stamped].change.time_us + game[stamped].late_us <= now_us;
         ++stamped) {
      timeline.Set(game[stamped].change.time_us, game[stamped].change.hz);
    }
    stream.Fill(timeline, now_us, std::span<int16_t>(samples).subspan(at, Buffer));
  }
  const std::vector<SoundRun> runs = SoundRuns(samples);
  const int ramp = 2 * SquareWave(Rate).Lead();
  ASSERT_EQ(runs.size(), static_cast<std::size_t>(Ticks));
  for (int i = 0; i < Ticks; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(runs[i].Length(), 4800 + ramp, 3);
    if (i + 1 == Ticks || i + 1 == 3 || i + 1 == 17) continue;
    EXPECT_NEAR(static_cast<int64_t>(runs[i + 1].first - runs[i].end), (50 + 10 * i) * 48 - ramp, 3);
  }
}

struct HoldUpCase {
  std::string name;
  int64_t at_us;  // from the pull's first tick
  int64_t for_us;
};

void PrintTo(const HoldUpCase& c, std::ostream* os) {
  *os << c.name;
}

class HeldUpPull : public testing::TestWithParam<HoldUpCase> {};

// A pull's 25 ticks (500 Hz for 100 ms, then a pause of 50 to 290 ms) from a game on the game
// clock, and a device that asks for 10 ms of samples every 10 ms; the whole process stops once,
// both of them with it, and goes on. Every tick keeps its length, every pause too but the one the
// stop fell in, and the ticks after it sound their latency after they are stamped.
TEST_P(HeldUpPull, EveryTickKeepsItsLengthAndTheTicksAfterItAreInStep) {
  constexpr int Rate = 48000, Buffer = 480, Ticks = 25;
  constexpr int64_t BufferUs = 10000, LatencyUs = 35000, StepUs = 250;
  const HoldUpCase& c = GetParam();
  struct Action {
    uint16_t hz, ms;  // Sound(hz) then Delay(ms)
  };
  std::vector<Action> pull;
  for (uint16_t i = 0; i < Ticks; ++i) {
    pull.push_back({500, 100});
    pull.push_back({0, static_cast<uint16_t>(50 + 10 * i)});
  }
  int64_t real = 0;
  ToneTimeline timeline;
  GameClock clock([&real] { return real; }, timeline);
  SpeakerStream stream(Rate, LatencyUs);
  std::vector<int16_t> samples;
  std::vector<int64_t> tick_stamps;
  struct Fill {
    int64_t real_us;
    std::size_t first;
  };
  std::vector<Fill> fills;
  std::size_t next = 0;
  int64_t deadline = 0, next_fill = 0, resumed = INT64_MAX;
  bool stopped = false;
  for (; next < pull.size() || real < deadline + Rate; real += StepUs) {
    if (!stopped && real >= c.at_us) {
      stopped = true;
      real += c.for_us;
      resumed = real;
    }
    for (; next < pull.size() && real >= clock.OriginUs() + deadline; ++next) {
      const int64_t stamp = clock.Stamp();
      timeline.Set(stamp, pull[next].hz);
      if (pull[next].hz != 0) tick_stamps.push_back(stamp);
      deadline = clock.StartDelay(pull[next].ms);
    }
    if (real < next_fill) continue;
    fills.push_back({real, samples.size()});
    samples.resize(samples.size() + Buffer);
    stream.Fill(timeline, real, std::span<int16_t>(samples).last(Buffer));
    next_fill = std::max(next_fill + BufferUs, real + StepUs);
  }

  const std::vector<SoundRun> runs = SoundRuns(samples);
  const int ramp = 2 * SquareWave(Rate).Lead();
  ASSERT_EQ(runs.size(), static_cast<std::size_t>(Ticks));
  int odd_pauses = 0;
  for (int i = 0; i < Ticks; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(runs[i].Length(), 4800 + ramp, 3);
    if (i + 1 < Ticks) {
      const int64_t pause = static_cast<int64_t>(runs[i + 1].first - runs[i].end);
      if (std::abs(pause - (50 + 10 * i) * 48 + ramp) > 3) ++odd_pauses;
    }
    if (tick_stamps[i] < resumed - clock.OriginUs()) continue;
    // Sample s of a fill made at real time r sounds at r + (s - first) / rate.
    const auto fill = std::prev(
        std::upper_bound(fills.begin(), fills.end(), runs[i].first,
                         [](std::size_t sample, const Fill& f) { return sample < f.first; }));
    const int64_t sounds_us = fill->real_us - clock.OriginUs() +
                              static_cast<int64_t>(runs[i].first - fill->first) * 1000000 / Rate;
    EXPECT_NEAR(sounds_us + ramp / 2 * 1000000 / Rate, tick_stamps[i] + LatencyUs, BufferUs);
  }
  EXPECT_LE(odd_pauses, 1);
}

// Where the eleventh tick starts: 100 ms and a pause of 50 + 10 k ms after each of the ten before.
constexpr int64_t EleventhTickUs = 10 * 150000 + 10000 * (9 * 10 / 2);

INSTANTIATE_TEST_SUITE_P(
    SpeakerStream, HeldUpPull,
    testing::Values(HoldUpCase{"TenSecondsInAPause", EleventhTickUs + 170000, 10000000},
                    HoldUpCase{"TenSecondsInATick", EleventhTickUs + 40000, 10000000},
                    HoldUpCase{"HalfASecondInAPause", EleventhTickUs + 120000, 500000},
                    HoldUpCase{"TenSecondsAtAToneEnd", EleventhTickUs + 100000, 10000000},
                    // The tick is stamped, and the device has not yet come to its samples.
                    HoldUpCase{"TenSecondsAsATickStarts", EleventhTickUs + 5000, 10000000}),
    [](const testing::TestParamInfo<HoldUpCase>& info) { return info.param.name; });

// Upward zero crossings, interpolated between samples, give the frequency.
double MeasuredFrequency(const std::vector<int16_t>& samples, int rate) {
  std::vector<double> crossings;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    if (samples[i - 1] < 0 && samples[i] >= 0) {
      crossings.push_back(static_cast<double>(i - 1) +
                          samples[i - 1] / static_cast<double>(samples[i - 1] - samples[i]));
    }
  }
  return (static_cast<double>(crossings.size()) - 1) / (crossings.back() - crossings.front()) *
         rate;
}

TEST(SquareWave, SoundsAtItsFrequency) {
  for (const int rate : {44100, 48000}) {
    for (const uint16_t hz : {500, 2000, 2500, 3000, 8000}) {
      EXPECT_NEAR(MeasuredFrequency(SteadyTone(rate, hz, 24000), rate), hz, hz * 0.01)
          << hz << " Hz at " << rate;
    }
  }
}

// Only the tone's own odd harmonics may stand out: anything else, the fold-back of harmonics
// beyond half the sample rate above all, stays 40 dB below the fundamental.
TEST(SquareWave, HasNoAliasProducts) {
  constexpr std::size_t Size = 16384;
  constexpr int Guard = 8;  // bins either side of a harmonic that the window's main lobe spreads to
  for (const int rate : {44100, 48000}) {
    for (const uint16_t hz : {8000, 3000, 500}) {
      const std::vector<int16_t> samples = SteadyTone(rate, hz, Size);
      Spectrum a(Size);
      for (std::size_t i = 0; i < Size; ++i) {  // Blackman-Harris window
        const double x = 2 * Pi * static_cast<double>(i) / Size;
        const double w =
            0.35875 - 0.48829 * std::cos(x) + 0.14128 * std::cos(2 * x) - 0.01168 * std::cos(3 * x);
        a[i] = samples[i] * w;
      }
      Fft(a);
      const double bin_hz = static_cast<double>(rate) / Size;
      const auto near_harmonic = [&](std::size_t bin) {
        for (int order = 1; order * hz < rate / 2; order += 2) {
          if (std::abs(static_cast<double>(bin) - order * hz / bin_hz) <= Guard) return true;
        }
        return false;
      };
      const double fundamental = std::abs(a[static_cast<std::size_t>(std::lround(hz / bin_hz))]);
      double worst = 0;
      for (std::size_t bin = 1; bin < Size / 2; ++bin) {
        if (!near_harmonic(bin)) worst = std::max(worst, std::abs(a[bin]));
      }
      EXPECT_LT(20 * std::log10(worst / fundamental), -40) << hz << " Hz at " << rate;
    }
  }
}

// Tones, their edges and their crossfades never go beyond the level: nothing clips, and the
// game's tones stay moderate.
TEST(SquareWave, StaysWithinItsLevel) {
  for (const int rate : {44100, 48000}) {
    SquareWave wave(rate);
    int64_t at = 0;
    for (int hz = 40; hz < 22000; hz = hz * 9 / 8 + 1) {
      wave.Schedule(at, static_cast<uint16_t>(hz));
      at += 1500;
      if (hz % 3 == 0) wave.Schedule(at, 0);
      at += 700;
    }
    std::vector<int16_t> samples(static_cast<std::size_t>(at) + 100);
    wave.Render(samples);
    const auto [low, high] = std::minmax_element(samples.begin(), samples.end());
    EXPECT_LE(*high, PeakSample);
    EXPECT_GE(*low, -PeakSample);
    EXPECT_GT(*high, PeakSample * 9 / 10);  // and it is not simply quiet
  }
}

// A tone fades in and out over a fraction of a millisecond: the samples next to silence are
// nearly silent themselves, where a hard edge would click.
TEST(SquareWave, EdgesDoNotClick) {
  for (const uint16_t hz : {500, 2500, 8000}) {
    SquareWave wave(48000);
    wave.Schedule(1000, hz);
    wave.Schedule(3000, 0);
    std::vector<int16_t> samples(4000);
    wave.Render(samples);
    const auto loud = [](int16_t s) { return std::abs(s) > PeakSample / 20; };
    const auto first =
        std::find_if(samples.begin(), samples.end(), [](int16_t s) { return s != 0; });
    const auto last =
        std::find_if(samples.rbegin(), samples.rend(), [](int16_t s) { return s != 0; });
    EXPECT_FALSE(loud(*first)) << hz;
    EXPECT_FALSE(loud(*last)) << hz;
    EXPECT_GT(first - samples.begin(), 1000 - wave.Lead() - 1) << hz;
    EXPECT_LT(samples.rend() - last, 3000 + wave.Lead() + 1) << hz;
  }
}

}  // namespace
