// A game controller's buttons as the keys the keyboard gives: one table for the desktop and the
// browser, so a controller plays the same everywhere and a recording shows only keys. The
// buttons go by where they sit, as SDL's game controllers and the browser's standard gamepad
// both lay them out.
#pragma once

#include <span>
#include <string_view>

#include "platform/input/pc_keys.h"

enum class PadButton {
  South,  // A on Xbox pads, Cross on PlayStation ones
  East,   // B, Circle
  West,   // X, Square
  North,  // Y, Triangle
  LeftShoulder,
  RightShoulder,
  Back,   // Back, Select, Share, View
  Start,  // Start, Options, Menu
};

struct PadBinding {
  PadButton button;
  KeyCodes codes;        // what the keyboard's key gives typed plainly
  std::string_view key;  // that key's name, for the manual's table
};

// Every button that gives a key; the others give none.
std::span<const PadBinding> PadBindings();
KeyCodes PadCodes(PadButton button);
