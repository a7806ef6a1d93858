#include "platform/sdl/key_map.h"

#include <optional>

#include "platform/input/pad_buttons.h"

namespace {

struct NamedKey {
  SDL_Keycode key;
  PcKey pc;
};

constexpr NamedKey NamedKeys[] = {
    {SDLK_RETURN, PcKey::Enter},        {SDLK_RETURN2, PcKey::Enter},
    {SDLK_KP_ENTER, PcKey::Enter},      {SDLK_ESCAPE, PcKey::Escape},
    {SDLK_BACKSPACE, PcKey::Backspace}, {SDLK_TAB, PcKey::Tab},
    {SDLK_HOME, PcKey::Home},           {SDLK_UP, PcKey::Up},
    {SDLK_PAGEUP, PcKey::PageUp},       {SDLK_LEFT, PcKey::Left},
    {SDLK_RIGHT, PcKey::Right},         {SDLK_END, PcKey::End},
    {SDLK_DOWN, PcKey::Down},           {SDLK_PAGEDOWN, PcKey::PageDown},
    {SDLK_INSERT, PcKey::Insert},       {SDLK_DELETE, PcKey::Delete},
};

// With Num Lock off the keypad is a second cursor block.
constexpr NamedKey KeypadCursorKeys[] = {
    {SDLK_KP_7, PcKey::Home},        {SDLK_KP_8, PcKey::Up},       {SDLK_KP_9, PcKey::PageUp},
    {SDLK_KP_4, PcKey::Left},        {SDLK_KP_6, PcKey::Right},    {SDLK_KP_1, PcKey::End},
    {SDLK_KP_2, PcKey::Down},        {SDLK_KP_3, PcKey::PageDown}, {SDLK_KP_0, PcKey::Insert},
    {SDLK_KP_PERIOD, PcKey::Delete},
};

template <std::size_t N>
std::optional<PcKey> Find(const NamedKey (&table)[N], SDL_Keycode key) {
  for (const NamedKey& entry : table) {
    if (entry.key == key) return entry.pc;
  }
  return std::nullopt;
}

// Letters by the layout's meaning of the key, the digit row by its place (as the PC's Alt+digit
// codes are), the rest by name.
std::optional<PcKey> PcKeyOf(const SDL_Keysym& key) {
  if (key.sym >= SDLK_a && key.sym <= SDLK_z) return KeyAfter(PcKey::A, key.sym - SDLK_a);
  // SDL's scancodes run from 1 to 9 and then 0, so the 0 key is 9 steps after Digit1. On a French
  // layout the first key of the row types "&" but still counts as Digit1. The keypad's digits have
  // scancodes of their own and do not match.
  if (key.scancode >= SDL_SCANCODE_1 && key.scancode <= SDL_SCANCODE_0) {
    return KeyAfter(PcKey::Digit1, key.scancode - SDL_SCANCODE_1);
  }
  if (key.sym >= SDLK_F1 && key.sym <= SDLK_F12) return KeyAfter(PcKey::F1, key.sym - SDLK_F1);
  if (const auto named = Find(NamedKeys, key.sym)) return named;
  // With Num Lock on, the keypad's digits are left without a PcKey.
  if ((key.mod & KMOD_NUM) == 0) return Find(KeypadCursorKeys, key.sym);
  return std::nullopt;
}

HeldShifts Held(uint16_t modifiers) {
  return {(modifiers & KMOD_SHIFT) != 0, (modifiers & KMOD_CTRL) != 0, (modifiers & KMOD_ALT) != 0};
}

}  // namespace

bool TogglesFullscreen(const SDL_Keysym& key) {
  const HeldShifts held = Held(key.mod);
  if (key.sym == SDLK_F11) return !held.shift && !held.ctrl && !held.alt;
  // Return, Return2 and the keypad's Enter all count, and Shift or Ctrl may be held as well. An
  // unlisted key gives an empty optional, which equals no PcKey.
  return held.alt && Find(NamedKeys, key.sym) == PcKey::Enter;
}

KeyCodes MapControllerButton(Uint8 button) {
  struct ControllerButton {
    Uint8 sdl;
    PadButton pad;
  };
  static constexpr ControllerButton Buttons[] = {
      {SDL_CONTROLLER_BUTTON_A, PadButton::South},
      {SDL_CONTROLLER_BUTTON_B, PadButton::East},
      {SDL_CONTROLLER_BUTTON_X, PadButton::West},
      {SDL_CONTROLLER_BUTTON_Y, PadButton::North},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadButton::LeftShoulder},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PadButton::RightShoulder},
      {SDL_CONTROLLER_BUTTON_BACK, PadButton::Back},
      {SDL_CONTROLLER_BUTTON_START, PadButton::Start},
  };
  // A button outside the table, such as the guide button, gives empty codes.
  for (const ControllerButton& entry : Buttons) {
    if (entry.sdl == button) return PadCodes(entry.pad);
  }
  return {};
}

bool TogglesMute(const SDL_Keysym& key) {
  const HeldShifts held = Held(key.mod);
  return key.sym == SDLK_m && held.ctrl && !held.alt && !held.shift;
}

bool TogglesSpeech(const SDL_Keysym& key) {
  const HeldShifts held = Held(key.mod);
  return key.sym == SDLK_t && held.ctrl && !held.alt && !held.shift;
}

KeyCodes MapKeyDown(const SDL_Keysym& key) {
  const auto pc = PcKeyOf(key);
  return pc ? PcCodes(*pc, Held(key.mod)) : KeyCodes{};
}

bool BringsText(const SDL_Keysym& key) {
  const HeldShifts held = Held(key.mod);
  // Ctrl or Alt alone makes a command, not text. Both together are let through because AltGr may
  // be reported as Ctrl+Alt, and many layouts type characters with it.
  return held.ctrl == held.alt && MapKeyDown(key).kind == KeyCodes::Kind::Nothing;
}

std::string TypedCodes(std::string_view text) {
  std::string codes;
  for (const char c : text) {
    // Keeps printable ASCII only. SDL's text is UTF-8, where each byte of any other character is
    // 128 or more, or negative where char is signed; both fail the test, so "aé" gives "a".
    if (c >= 32 && c <= 126) codes += c;
  }
  return codes;
}
