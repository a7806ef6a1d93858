// One input of the player, as a host or a replayed script hands it to the game (TakeInput, in
// "platform/platform.h") and as a recording writes it down.
#pragma once

#include <cstdint>

#include "platform/input/pc_keys.h"

struct InputEvent {
  enum class Kind { Key, Move, Press, Release, FocusLost, Close };
  Kind kind;
  KeyCodes key = {};  // what a key gives
  int x = 0, y = 0;
  uint16_t button = 0;
};
