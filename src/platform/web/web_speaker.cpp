#include "platform/web/web_speaker.h"

#include <emscripten.h>

#include <numbers>
#include <vector>

#include "platform/host/host.h"
#include "platform/speaker/square_wave.h"
#include "platform/web/web_glue.h"

namespace {

// Beyond the lateness the page has shown in handing changes on (which the schedule measures), the
// margin by which a change is scheduled ahead of the audio clock: the smallest that has never
// moved a change in chromium with two cores kept busy on a loaded machine
// (tests/web/web_sound.test.js, 144 changes of 24 chirps a run). At 10 ms one change of a run
// came within its ease of the audio clock (moved); at 15 ms the tightest margin left 4.6 to
// 8.3 ms in five runs.
constexpr double LeadMs = 15;
// Each change is eased over the desktop's crossfade, centred on its time, so edges do not click.
constexpr double RampMs = SquareWave::RampSeconds * 1000;
// After this long silent the audio device is let go until the next tone.
constexpr double RestMs = 1000;
// The browser's square wave swings from -1 to 1, a fundamental of 4/pi: scaled to the desktop's.
constexpr double Level = SquareWave::Level * std::numbers::pi / 4;

}  // namespace

WebSpeaker::WebSpeaker(double origin_ms)
    : origin_ms_(origin_ms), schedule_(LeadMs, RampMs, RestMs) {}

void WebSpeaker::Open() {
  if (open_) return;
  corvane_speaker_open(RampMs, Level);
  open_ = true;
}

void WebSpeaker::Flush() {
  if (!open_) return;
  const std::vector<ToneChange> changes = Speaker().TakeUntil(INT64_MAX);
  for (std::size_t i = 0; i < changes.size(); ++i) {
    const ToneChange& change = changes[i];
    if (i + 1 < changes.size() && changes[i + 1].time_us == change.time_us) continue;
    if (change.hz == sounding_) continue;
    sounding_ = change.hz;
    Hand(origin_ms_ + static_cast<double>(change.time_us) / 1000, change.hz);
  }
}

void WebSpeaker::Hand(double stamp_ms, uint16_t hz) {
  int hidden = 0, silenced = 0;
  const double audio_s = corvane_speaker_clock(&hidden, &silenced);
  if (silenced != 0) schedule_.Silenced();
  if (audio_s < 0) return;  // nothing can sound yet, or the page is muted
  const SpeakerSchedule::Step step =
      schedule_.Change(stamp_ms, hz, {emscripten_get_now(), audio_s, hidden != 0});
  corvane_speaker_change(static_cast<int>(step.edge), step.at_s, hz, step.rest_after_ms,
                         step.cancel_from_s);
}
