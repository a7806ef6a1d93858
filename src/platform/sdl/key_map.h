// How the desktop's keys become the PC's key codes. Printable characters come from the desktop's
// text input, so they follow the keyboard layout; everything else comes from the key press itself.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <string_view>

struct KeyPress {
  enum class Kind {
    Nothing,           // left to the text input, or no meaning to the game
    Plain,             // one code
    Extended,          // 0, then `code` as the scan code
    ToggleFullscreen,  // Alt+Enter or F11: the window's business, not the game's
  };
  Kind kind = Kind::Nothing;
  uint8_t code = 0;
  bool operator==(const KeyPress&) const = default;
};

// The codes of a key press with the modifiers held (SDL_Keymod bits).
KeyPress MapKeyDown(SDL_Keycode key, uint16_t modifiers);
// The codes a piece of typed text gives (UTF-8): its printable ASCII characters, one key each.
std::string TypedCodes(std::string_view text);
