// The PC speaker on the page: the tone timeline handed to a Web Audio square wave, each change at
// the time SpeakerSchedule gives it on the audio clock.
#pragma once

#include <cstdint>

#include "platform/speaker/speaker_schedule.h"

class WebSpeaker {
 public:
  // `origin_ms` is game clock zero on the page's clock (performance.now()).
  explicit WebSpeaker(double origin_ms);

  // Starts listening for the first key or click, which lets the page make sound.
  void Open();
  // Hands on every change stamped so far. Of the changes at one instant only the last counts
  // (a NoSound and the next Sound at once leave no silence to hear).
  void Flush();

 private:
  void Hand(double stamp_ms, uint16_t hz);

  double origin_ms_;
  SpeakerSchedule schedule_;
  bool open_ = false;
  uint16_t sounding_ = 0;  // as last handed on
};
