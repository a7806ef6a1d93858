#include "platform/sdl/key_map.h"

#include <array>
#include <optional>
#include <span>

#include "platform/scan_codes.h"

namespace {

using Kind = KeyPress::Kind;

constexpr KeyPress Plain(int code) {
  return {Kind::Plain, static_cast<uint8_t>(code)};
}
constexpr KeyPress Extended(int scan) {
  return {Kind::Extended, static_cast<uint8_t>(scan)};
}

struct ScanCode {
  SDL_Keycode key;
  uint8_t scan;
};

constexpr ScanCode CursorKeys[] = {
    {SDLK_HOME, 71}, {SDLK_UP, 72},   {SDLK_PAGEUP, 73},   {SDLK_LEFT, 75},   {SDLK_RIGHT, 77},
    {SDLK_END, 79},  {SDLK_DOWN, 80}, {SDLK_PAGEDOWN, 81}, {SDLK_INSERT, 82}, {SDLK_DELETE, 83},
};

// With Num Lock off the keypad is a second cursor block.
constexpr ScanCode KeypadCursorKeys[] = {
    {SDLK_KP_7, 71}, {SDLK_KP_8, 72}, {SDLK_KP_9, 73}, {SDLK_KP_4, 75}, {SDLK_KP_6, 77},
    {SDLK_KP_1, 79}, {SDLK_KP_2, 80}, {SDLK_KP_3, 81}, {SDLK_KP_0, 82}, {SDLK_KP_PERIOD, 83},
};

std::optional<uint8_t> ScanCodeOf(std::span<const ScanCode> table, SDL_Keycode key) {
  for (const ScanCode& entry : table) {
    if (entry.key == key) return entry.scan;
  }
  return std::nullopt;
}

KeyPress MapLetter(int letter, bool alt, bool ctrl) {
  if (alt && !ctrl) return Extended(LetterScanCodes[letter]);
  if (ctrl && !alt) return Plain(letter + 1);
  return {};  // the text input brings it, in the layout's case
}

}  // namespace

KeyPress MapKeyDown(SDL_Keycode key, uint16_t modifiers) {
  const bool alt = (modifiers & KMOD_ALT) != 0;
  const bool ctrl = (modifiers & KMOD_CTRL) != 0;
  const bool shift = (modifiers & KMOD_SHIFT) != 0;
  const bool num_lock = (modifiers & KMOD_NUM) != 0;
  const bool enter = key == SDLK_RETURN || key == SDLK_RETURN2 || key == SDLK_KP_ENTER;

  if ((alt && enter) || key == SDLK_F11) return {Kind::ToggleFullscreen};
  if (key >= SDLK_a && key <= SDLK_z) return MapLetter(key - SDLK_a, alt, ctrl);
  if (key >= SDLK_F1 && key <= SDLK_F10) return Extended(59 + (key - SDLK_F1));
  if (enter) return Plain(13);
  if (key == SDLK_ESCAPE) return Plain(27);
  if (key == SDLK_BACKSPACE) return Plain(8);
  if (key == SDLK_TAB) return shift ? Extended(15) : Plain(9);
  if (const auto scan = ScanCodeOf(CursorKeys, key)) return Extended(*scan);
  if (!num_lock) {
    if (const auto scan = ScanCodeOf(KeypadCursorKeys, key)) return Extended(*scan);
  }
  return {};
}

std::string TypedCodes(std::string_view text) {
  std::string codes;
  for (const char c : text) {
    if (c >= 32 && c <= 126) codes += c;
  }
  return codes;
}
