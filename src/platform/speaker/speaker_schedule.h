// Where each change of the speaker sounds on an audio device's own clock (the browser's Web Audio
// clock), for changes stamped on the page's clock. Both clocks are read by the caller and handed
// in, so the whole policy runs on clocks a test moves by hand.
//
// Within a run of tones the map from stamps to audio time stays fixed, so every tone keeps its
// exact length however late the stamps are handed on. The map is set afresh where a tone starts
// after a rest (the audio clock stands still while the device rests), where the two clocks no
// longer agree, where a change would sound too soon, and where the page was hidden or shown since.
// Its latency is then what the page has lately needed to hand changes on, no less than the lead
// and at most four leads; on a hidden page, whose timers fire about once a second, a fixed 1.5 s.
// A page shown again leaves the hidden map's changes still ahead stale: they are cancelled from
// the first silence after the tone that then sounds, which keeps its length, and the new map's
// first change comes after it.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

class SpeakerSchedule {
 public:
  // How a change meets the square wave: a tone starting from silence (the wave is tuned, then its
  // level eased up), one ending (eased down), or a tone followed at once by another (retuned).
  enum class Edge { Start, Stop, Retune };
  struct Step {
    Edge edge;
    double at_s;  // the change's centre on the audio clock
    // After a Stop: in how many milliseconds the device may rest if nothing sounds meanwhile.
    // Negative after the others.
    double rest_after_ms;
    // Every change scheduled from this audio time on, before this one, is stale: negative when
    // none is.
    double cancel_from_s = -1;
  };
  // The clocks as the change is handed on.
  struct Clocks {
    double page_ms;  // the page's clock, the one the stamps are on
    double audio_s;  // the audio device's clock
    bool hidden;     // the page is not shown
  };

  static constexpr double HiddenLatencyS = 1.5;

  // `lead_ms`: the least time ahead a change is scheduled; `ramp_ms`: the ease of each change,
  // which must lie wholly ahead; `rest_ms`: the silence after which the device rests.
  SpeakerSchedule(double lead_ms, double ramp_ms, double rest_ms);

  // The change to `hz` (0 for off) stamped `stamp_ms` on the page's clock. Changes come in order.
  Step Change(double stamp_ms, uint16_t hz, const Clocks& now);
  // The device was silenced behind the schedule's back (the page was muted): the next change
  // starts a tone from silence.
  void Silenced() { hz_ = 0; }

  double LatencyS() const { return latency_s_; }

 private:
  bool NeedsNewMap(double stamp_ms, double at_s, const Clocks& now) const;
  // The first time from `from_s` on at which the changes scheduled so far leave the speaker
  // silent, past the ease of the last one before it.
  double SilentFrom(double from_s) const;

  struct Scheduled {
    double at_s;
    uint16_t hz;
  };

  double lead_s_, ramp_s_, rest_ms_;
  double longest_s_, drift_s_;
  // Page time (ms) and audio time (s) of one instant, and how far behind its stamp a change
  // sounds on that map.
  double anchor_page_ms_ = 0, anchor_audio_s_ = 0;
  double latency_s_;
  // The latest the page has handed on a change after its stamp (ms), fading slowly: what it has
  // measured, and nothing before it has measured anything, so the first tone sounds one lead
  // behind its stamp (a late first hand-on is then itself measured, and lengthens the latency of
  // the next map).
  double lateness_ms_ = 0;
  bool hidden_ = false;  // whether the map was set for a hidden page
  uint16_t hz_ = 0;
  // The changes of the current map that may still lie ahead of the audio clock, oldest first.
  std::vector<Scheduled> ahead_;
  double last_stamp_ms_ = -std::numeric_limits<double>::infinity();
};
