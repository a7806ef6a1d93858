#include "platform/speaker/speaker_schedule.h"

#include <algorithm>
#include <cmath>

namespace {

// How much of the lateness seen so far each change keeps: it fades over a few hundred changes.
constexpr double LatenessKept = 0.99;

}  // namespace

SpeakerSchedule::SpeakerSchedule(double lead_ms, double ramp_ms, double rest_ms)
    : lead_s_(lead_ms / 1000),
      ramp_s_(ramp_ms / 1000),
      rest_ms_(rest_ms),
      longest_s_(4 * lead_ms / 1000),
      // Beyond this the two clocks no longer agree on the map (the audio clock stood still).
      drift_s_(2 * lead_ms / 1000),
      latency_s_(lead_ms / 1000) {}

bool SpeakerSchedule::NeedsNewMap(double stamp_ms, double at_s, const Clocks& now) const {
  if (hz_ != 0) return false;  // a tone sounds: it keeps its length on the map it started on
  // The time passed since the map was set, by each clock.
  const double page_s = (now.page_ms - anchor_page_ms_) / 1000;
  const double audio_s = now.audio_s - anchor_audio_s_;
  const bool drifted = std::abs(page_s - audio_s) > drift_s_;
  return stamp_ms - last_stamp_ms_ >= rest_ms_ || drifted || at_s < now.audio_s + ramp_s_ ||
         now.hidden != hidden_;
}

double SpeakerSchedule::SilentFrom(double from_s) const {
  double silent_s = from_s;
  uint16_t sounding = 0;
  for (const Scheduled& change : ahead_) {
    // A change whose ease begins before the time found decides what sounds then.
    if (change.at_s - ramp_s_ / 2 >= silent_s && sounding == 0) break;
    sounding = change.hz;
    if (sounding == 0) silent_s = std::max(silent_s, change.at_s + ramp_s_);
  }
  return silent_s;
}

SpeakerSchedule::Step SpeakerSchedule::Change(double stamp_ms, uint16_t hz, const Clocks& now) {
  // A hidden page's lateness is its timers' throttling, which the hidden map allows for already.
  if (!now.hidden) lateness_ms_ = std::max(now.page_ms - stamp_ms, lateness_ms_ * LatenessKept);
  double at_s = anchor_audio_s_ + (stamp_ms - anchor_page_ms_) / 1000 + latency_s_;
  double cancel_from_s = -1;
  if (NeedsNewMap(stamp_ms, at_s, now)) {
    const double behind_s = (stamp_ms - now.page_ms) / 1000;
    latency_s_ = now.hidden ? HiddenLatencyS : std::min(lead_s_ + lateness_ms_ / 1000, longest_s_);
    if (hidden_ && !now.hidden) {
      cancel_from_s = SilentFrom(now.audio_s + ramp_s_);
      latency_s_ = std::max(latency_s_, cancel_from_s + ramp_s_ / 2 - now.audio_s - behind_s);
    }
    anchor_page_ms_ = now.page_ms;
    anchor_audio_s_ = now.audio_s;
    hidden_ = now.hidden;
    ahead_.clear();
    at_s = now.audio_s + behind_s + latency_s_;
  }
  at_s = std::max(at_s, now.audio_s + ramp_s_);
  const Edge edge = hz_ == 0 ? Edge::Start : hz == 0 ? Edge::Stop : Edge::Retune;
  hz_ = hz;
  last_stamp_ms_ = stamp_ms;
  // What sounded before the audio clock's time is past: of it only the last change counts.
  const auto past = std::find_if(ahead_.begin(), ahead_.end(), [&](const Scheduled& change) {
    return change.at_s + ramp_s_ >= now.audio_s;
  });
  ahead_.erase(ahead_.begin(), past == ahead_.begin() ? past : past - 1);
  ahead_.push_back({at_s, hz});
  // A silent speaker lets the device rest once the end has sounded and a rest has passed.
  const double rest_after_ms = hz == 0 ? (at_s - now.audio_s) * 1000 + rest_ms_ : -1;
  return {edge, at_s, rest_after_ms, cancel_from_s};
}
