#include "platform/sdl/key_map.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

using Kind = KeyPress::Kind;

struct KeyCase {
  const char* what;
  SDL_Keycode key;
  uint16_t modifiers;
  KeyPress expected;
};

constexpr KeyPress Plain(uint8_t code) {
  return {Kind::Plain, code};
}
constexpr KeyPress Extended(uint8_t scan) {
  return {Kind::Extended, scan};
}
constexpr KeyPress Nothing{};
constexpr KeyPress Fullscreen{Kind::ToggleFullscreen, 0};

const KeyCase KeyCases[] = {
    {"Esc", SDLK_ESCAPE, KMOD_NONE, Plain(27)},
    {"Esc with Shift", SDLK_ESCAPE, KMOD_LSHIFT, Plain(27)},
    {"Enter", SDLK_RETURN, KMOD_NONE, Plain(13)},
    {"keypad Enter", SDLK_KP_ENTER, KMOD_NUM, Plain(13)},
    {"Backspace", SDLK_BACKSPACE, KMOD_NONE, Plain(8)},
    {"Tab", SDLK_TAB, KMOD_NONE, Plain(9)},
    {"Shift+Tab", SDLK_TAB, KMOD_RSHIFT, Extended(15)},
    {"Ctrl+A", SDLK_a, KMOD_LCTRL, Plain(1)},
    {"Ctrl+B", SDLK_b, KMOD_RCTRL, Plain(2)},
    {"Ctrl+Shift+Z", SDLK_z, KMOD_LCTRL | KMOD_LSHIFT, Plain(26)},
    {"F1", SDLK_F1, KMOD_NONE, Extended(59)},
    {"F10", SDLK_F10, KMOD_NONE, Extended(68)},
    {"Home", SDLK_HOME, KMOD_NONE, Extended(71)},
    {"Up", SDLK_UP, KMOD_NONE, Extended(72)},
    {"PgUp", SDLK_PAGEUP, KMOD_NONE, Extended(73)},
    {"Left", SDLK_LEFT, KMOD_NONE, Extended(75)},
    {"Right", SDLK_RIGHT, KMOD_NONE, Extended(77)},
    {"End", SDLK_END, KMOD_NONE, Extended(79)},
    {"Down", SDLK_DOWN, KMOD_NONE, Extended(80)},
    {"PgDn", SDLK_PAGEDOWN, KMOD_NONE, Extended(81)},
    {"Insert", SDLK_INSERT, KMOD_NONE, Extended(82)},
    {"Delete", SDLK_DELETE, KMOD_NONE, Extended(83)},
    {"keypad 8 without Num Lock", SDLK_KP_8, KMOD_NONE, Extended(72)},
    {"keypad . without Num Lock", SDLK_KP_PERIOD, KMOD_NONE, Extended(83)},
    {"keypad 8 with Num Lock: the text brings 8", SDLK_KP_8, KMOD_NUM, Nothing},
    {"Alt+X", SDLK_x, KMOD_LALT, Extended(45)},
    {"right Alt+Shift+Q", SDLK_q, KMOD_RALT | KMOD_LSHIFT, Extended(16)},
    {"Ctrl+Alt+A", SDLK_a, KMOD_LCTRL | KMOD_LALT, Nothing},
    {"Alt+Enter", SDLK_RETURN, KMOD_LALT, Fullscreen},
    {"Alt+keypad Enter", SDLK_KP_ENTER, KMOD_RALT, Fullscreen},
    {"F11", SDLK_F11, KMOD_NONE, Fullscreen},
    {"F12", SDLK_F12, KMOD_NONE, Nothing},
    {"a: the text brings it", SDLK_a, KMOD_NONE, Nothing},
    {"Shift+a", SDLK_a, KMOD_LSHIFT, Nothing},
    {"space", SDLK_SPACE, KMOD_NONE, Nothing},
    {"semicolon", SDLK_SEMICOLON, KMOD_NONE, Nothing},
    {"Shift alone", SDLK_LSHIFT, KMOD_LSHIFT, Nothing},
    {"Ctrl alone", SDLK_RCTRL, KMOD_RCTRL, Nothing},
    {"Alt alone", SDLK_LALT, KMOD_LALT, Nothing},
    {"Caps Lock", SDLK_CAPSLOCK, KMOD_CAPS, Nothing},
};

TEST(KeyMap, KeysGiveThePcCodes) {
  for (const KeyCase& c : KeyCases) {
    const KeyPress got = MapKeyDown(c.key, c.modifiers);
    EXPECT_EQ(got.kind, c.expected.kind) << c.what;
    EXPECT_EQ(got.code, c.expected.code) << c.what;
  }
}

// Alt+letter gives the letter's scan code: its place on the PC keyboard, row by row.
TEST(KeyMap, AltLettersFollowTheKeyboardRows) {
  const struct {
    std::string_view letters;
    uint8_t first_scan;
  } rows[] = {{"qwertyuiop", 16}, {"asdfghjkl", 30}, {"zxcvbnm", 44}};
  int letters_seen = 0;
  for (const auto& row : rows) {
    for (std::size_t i = 0; i < row.letters.size(); ++i) {
      const SDL_Keycode key = SDLK_a + (row.letters[i] - 'a');
      EXPECT_EQ(MapKeyDown(key, KMOD_LALT), Extended(static_cast<uint8_t>(row.first_scan + i)))
          << row.letters[i];
      ++letters_seen;
    }
  }
  EXPECT_EQ(letters_seen, 26);
}

TEST(KeyMap, TextGivesItsPrintableAsciiCharacters) {
  EXPECT_EQ(TypedCodes("a"), "a");
  EXPECT_EQ(TypedCodes(" ~;R"), " ~;R");
  EXPECT_EQ(TypedCodes("\xC3\xA9x"), "x");  // é has no code page code here: dropped
  EXPECT_EQ(TypedCodes("\t\r\x7F"), "");
}

}  // namespace
