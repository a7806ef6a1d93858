// How the page's key presses become the PC's key codes, as on the desktop: a printable character
// from the key's own character (so it follows the keyboard layout), everything else from a table.
#pragma once

#include <cstdint>
#include <string_view>

struct KeyEventFields {
  std::string_view key;   // KeyboardEvent.key: "a", "A", ";", "F1", "ArrowUp", "Escape" ...
  std::string_view code;  // KeyboardEvent.code: where the key sits ("KeyA", "Digit1" ...)
  bool ctrl = false, alt = false, shift = false, meta = false;
};

struct KeyCodes {
  enum class Kind {
    Nothing,   // no meaning to the game
    Plain,     // one code
    Extended,  // 0, then `code` as the scan code
  };
  Kind kind = Kind::Nothing;
  uint8_t code = 0;
  // Kept from the browser: a key the game reads, whose default (help on F1, scrolling on space and
  // the cursor keys, focus moving on Tab) would get in its way. Shortcuts with Ctrl, Alt or Meta
  // still reach the game but stay the browser's.
  bool claimed = false;
  bool operator==(const KeyCodes&) const = default;
};

KeyCodes MapKeyEvent(const KeyEventFields& event);
