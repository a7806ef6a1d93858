// How the page's key presses become the PC's key codes, as on the desktop: a printable character
// from the key's own character (so it follows the keyboard layout), everything else from the PC's
// table. It holds no browser code, so the native tests run it too.
#pragma once

#include <string_view>

#include "platform/input/pc_keys.h"

struct KeyEventFields {
  std::string_view key;   // KeyboardEvent.key: "a", "A", ";", "F1", "ArrowUp", "Escape" ...
  std::string_view code;  // KeyboardEvent.code: where the key sits ("KeyA", "Digit1" ...)
  bool ctrl = false, alt = false, shift = false, meta = false;
};

KeyCodes MapKeyEvent(const KeyEventFields& event);
// Whether the page keeps the key from the browser: a key the game reads plainly, whose default
// (help on F1, scrolling on space and the cursor keys) would get in its way. Tab, shortcuts with
// Ctrl, Alt or Meta, and the other function keys still reach the game but stay the browser's (Tab
// moves the focus off the game); AltGr (Ctrl and Alt together) types characters, which the page
// keeps.
bool ClaimedFromBrowser(const KeyEventFields& event, KeyCodes codes);
