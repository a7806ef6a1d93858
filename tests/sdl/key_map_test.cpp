// What only the desktop's key map does: the window's own keys, the keypad, and which presses let
// their text through. The PC's codes themselves are in key_maps_test, for both maps.
#include "platform/sdl/key_map.h"

#include <gtest/gtest.h>

namespace {

// SDL_Keysym holds the scancode first, then the keycode. Cases on the digit row give the key's
// place; the others leave it unknown.
SDL_Keysym Sym(SDL_Keycode key, uint16_t modifiers, SDL_Scancode place = SDL_SCANCODE_UNKNOWN) {
  return {place, key, modifiers, 0};
}

TEST(KeyMap, AltEnterAndF11AloneToggleFullscreen) {
  // Either Alt key counts, and Num Lock does not spoil F11, while Shift or Ctrl held with it does.
  const struct {
    const char* what;
    SDL_Keysym key;
    bool toggles;
  } cases[] = {
      {"Alt+Enter", Sym(SDLK_RETURN, KMOD_LALT), true},
      {"Alt+keypad Enter", Sym(SDLK_KP_ENTER, KMOD_RALT), true},
      {"F11", Sym(SDLK_F11, KMOD_NONE), true},
      {"F11 with Num Lock", Sym(SDLK_F11, KMOD_NUM), true},
      {"Shift+F11: the game's", Sym(SDLK_F11, KMOD_LSHIFT), false},
      {"Ctrl+F11", Sym(SDLK_F11, KMOD_RCTRL), false},
      {"Enter", Sym(SDLK_RETURN, KMOD_NONE), false},
      {"F12", Sym(SDLK_F12, KMOD_NONE), false},
  };
  for (const auto& c : cases) EXPECT_EQ(TogglesFullscreen(c.key), c.toggles) << c.what;
}

TEST(KeyMap, CtrlMMutesAndCtrlTSpeaksWithCtrlAlone) {
  const struct {
    const char* what;
    SDL_Keysym key;
    bool mutes, speaks;
  } cases[] = {
      {"Ctrl+M", Sym(SDLK_m, KMOD_LCTRL), true, false},
      {"Ctrl+T", Sym(SDLK_t, KMOD_RCTRL), false, true},
      {"Ctrl+T with Caps Lock", Sym(SDLK_t, KMOD_LCTRL | KMOD_CAPS), false, true},
      {"T", Sym(SDLK_t, KMOD_NONE), false, false},
      {"Ctrl+Shift+T", Sym(SDLK_t, KMOD_LCTRL | KMOD_LSHIFT), false, false},
      {"Ctrl+Alt+T", Sym(SDLK_t, KMOD_LCTRL | KMOD_LALT), false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TogglesMute(c.key), c.mutes) << c.what;
    EXPECT_EQ(TogglesSpeech(c.key), c.speaks) << c.what;
  }
}

TEST(KeyMap, KeysAndTheirText) {
  using Kind = KeyCodes::Kind;
  // A key gives its codes here or through the text that SDL sends for it, not both, or one press
  // would be typed twice. Empty codes with brings_text false mean that the press types nothing.
  const struct {
    const char* what;
    // Alt with a digit goes by place: AZERTY's & sits where 1 does, so Alt gives it 120 as well.
    SDL_Keysym key;
    KeyCodes codes;
    bool brings_text;
  } cases[] = {
      {"a: the text brings it", Sym(SDLK_a, KMOD_NONE), {}, true},
      {"Shift+a", Sym(SDLK_a, KMOD_LSHIFT), {}, true},
      {"1", Sym(SDLK_1, KMOD_NONE, SDL_SCANCODE_1), {}, true},
      {"space", Sym(SDLK_SPACE, KMOD_NONE), {}, true},
      {"semicolon", Sym(SDLK_SEMICOLON, KMOD_NONE), {}, true},
      {"Alt+1: its codes, not its text",
       Sym(SDLK_1, KMOD_LALT, SDL_SCANCODE_1),
       {Kind::Extended, 120},
       false},
      {"AZERTY's Alt+& is Alt+1",
       Sym(SDLK_AMPERSAND, KMOD_LALT, SDL_SCANCODE_1),
       {Kind::Extended, 120},
       false},
      {"Ctrl+1 types nothing", Sym(SDLK_1, KMOD_LCTRL, SDL_SCANCODE_1), {}, false},
      {"Alt+semicolon types nothing", Sym(SDLK_SEMICOLON, KMOD_LALT), {}, false},
      {"AltGr (Ctrl+Alt)+q types its character", Sym(SDLK_q, KMOD_LCTRL | KMOD_RALT), {}, true},
      {"Ctrl+A", Sym(SDLK_a, KMOD_LCTRL), {Kind::Plain, 1}, false},
      {"F1", Sym(SDLK_F1, KMOD_NONE), {Kind::Extended, 59}, false},
      {"keypad Enter", Sym(SDLK_KP_ENTER, KMOD_NUM), {Kind::Plain, 13}, false},
      {"keypad 8 without Num Lock", Sym(SDLK_KP_8, KMOD_NONE), {Kind::Extended, 72}, false},
      {"keypad . without Num Lock", Sym(SDLK_KP_PERIOD, KMOD_NONE), {Kind::Extended, 83}, false},
      {"keypad 8 with Num Lock: the text brings 8", Sym(SDLK_KP_8, KMOD_NUM), {}, true},
      {"Shift alone", Sym(SDLK_LSHIFT, KMOD_LSHIFT), {}, true},
      {"Caps Lock", Sym(SDLK_CAPSLOCK, KMOD_CAPS), {}, true},
  };
  // Num Lock decides for the keypad: 8 gives extended code 72 without it, and no codes with it, as
  // the text then brings the digit.
  for (const auto& c : cases) {
    EXPECT_EQ(MapKeyDown(c.key), c.codes) << c.what;
    EXPECT_EQ(BringsText(c.key), c.brings_text) << c.what;
  }
}

TEST(KeyMap, TextGivesItsPrintableAsciiCharacters) {
  EXPECT_EQ(TypedCodes("a"), "a");
  EXPECT_EQ(TypedCodes(" ~;R"), " ~;R");
  // The hex escape ends before x, which is no hex digit. Both bytes of the UTF-8 letter go, and
  // the x after them stays.
  EXPECT_EQ(TypedCodes("\xC3\xA9x"), "x");  // é has no code page code here: dropped
  // Tab, carriage return and 127 lie outside the printable range, 32 to 126.
  EXPECT_EQ(TypedCodes("\t\r\x7F"), "");
}

}  // namespace
