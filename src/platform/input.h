// Every input of the player enters the game through TakeInput, from every host and from a
// replayed script alike: keys go into the key queue, pointer events into the mouse driver, and a
// recording being kept writes each one down.
#pragma once

#include <cstdint>

#include "platform/pc_keys.h"

struct InputEvent {
  enum class Kind { Key, Move, Press, Release, FocusLost, Close };
  Kind kind;
  KeyCodes key = {};  // what a key gives
  int x = 0, y = 0;
  uint16_t button = 0;
};

// Close is the desktop's close button (or a quit signal): the run ends with code 0. Returns
// whether the game got anything: a key that gives no code, or finds the key buffer full, is lost.
bool TakeInput(const InputEvent& event);
