// The desktop's and the browser's key maps against one table of the PC's codes: every key that
// gives codes of its own, plain and with Shift, Ctrl or Alt.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/console.h"
#include "platform/sdl/key_map.h"
#include "platform/web_keys/web_key_map.h"

namespace {

// The modifiers held with a key, in the order shift, ctrl, alt; {true, true} is therefore
// Shift+Ctrl.
struct Held {
  bool shift = false, ctrl = false, alt = false;
};
constexpr Held Plain{}, Shift{true}, Ctrl{false, true}, Alt{false, false, true};

// One key as both maps see it: SDL's scancode and keycode for the desktop, the key and code
// strings for the browser. The strings are views, so whatever they point to must outlive the Key.
struct Key {
  SDL_Scancode place;  // where the digit row's Alt codes come from
  SDL_Keycode sym;
  std::string_view web_key, web_code;
};

struct Case {
  Key key;
  Held held;
  KeyCodes expected;
};

// A key that gives a single code, such as 27 for Esc.
constexpr KeyCodes One(int code) {
  return {KeyCodes::Kind::Plain, static_cast<uint8_t>(code)};
}
// An extended key, which the program reads as 0 and then this scan code.
constexpr KeyCodes Two(int scan) {
  return {KeyCodes::Kind::Extended, static_cast<uint8_t>(scan)};
}
constexpr KeyCodes NoCodes{};

// For keys whose browser key and code strings are the same, and whose place doesn't matter. Digits
// and letters can't use it: the key is "1" but the code is "Digit1".
constexpr Key Named(SDL_Keycode sym, std::string_view web) {
  return {SDL_SCANCODE_UNKNOWN, sym, web, web};
}
constexpr Key Esc = Named(SDLK_ESCAPE, "Escape"), Enter = Named(SDLK_RETURN, "Enter"),
              Backspace = Named(SDLK_BACKSPACE, "Backspace"), Tab = Named(SDLK_TAB, "Tab"),
              F1 = Named(SDLK_F1, "F1"), F10 = Named(SDLK_F10, "F10"), F11 = Named(SDLK_F11, "F11"),
              F12 = Named(SDLK_F12, "F12"), Home = Named(SDLK_HOME, "Home"),
              Up = Named(SDLK_UP, "ArrowUp"), PgUp = Named(SDLK_PAGEUP, "PageUp"),
              Left = Named(SDLK_LEFT, "ArrowLeft"), Right = Named(SDLK_RIGHT, "ArrowRight"),
              End = Named(SDLK_END, "End"), Down = Named(SDLK_DOWN, "ArrowDown"),
              PgDn = Named(SDLK_PAGEDOWN, "PageDown"), Insert = Named(SDLK_INSERT, "Insert"),
              Delete = Named(SDLK_DELETE, "Delete");
constexpr Key Digit1{SDL_SCANCODE_1, SDLK_1, "1", "Digit1"},
    Digit2{SDL_SCANCODE_2, SDLK_2, "2", "Digit2"}, Digit6{SDL_SCANCODE_6, SDLK_6, "6", "Digit6"},
    Digit9{SDL_SCANCODE_9, SDLK_9, "9", "Digit9"}, Digit0{SDL_SCANCODE_0, SDLK_0, "0", "Digit0"};
constexpr Key LetterA{SDL_SCANCODE_A, SDLK_a, "a", "KeyA"},
    LetterB{SDL_SCANCODE_B, SDLK_b, "b", "KeyB"}, LetterQ{SDL_SCANCODE_Q, SDLK_q, "q", "KeyQ"},
    LetterX{SDL_SCANCODE_X, SDLK_x, "x", "KeyX"}, LetterZ{SDL_SCANCODE_Z, SDLK_z, "z", "KeyZ"};

// F1 to F10 give unbroken runs of ten codes: 59 to 68 plain, 84 to 93 with Shift, 94 to 103 with
// Ctrl and 104 to 113 with Alt. The two ends are therefore enough to pin down each run. Ctrl with
// a letter gives its place in the alphabet, and holding Shift as well changes nothing: Z stays 26.
const Case Cases[] = {
    {Esc, Plain, One(27)},      {Esc, Shift, One(27)},
    {Enter, Plain, One(13)},    {Enter, Ctrl, One(10)},
    {Backspace, Plain, One(8)}, {Backspace, Ctrl, One(127)},
    {Backspace, Alt, Two(14)},  {Tab, Plain, One(9)},
    {Tab, Shift, Two(15)},      {Tab, Ctrl, Two(148)},
    {F1, Plain, Two(59)},       {F10, Plain, Two(68)},
    {F1, Shift, Two(84)},       {F10, Shift, Two(93)},
    {F1, Ctrl, Two(94)},        {F10, Ctrl, Two(103)},
    {F1, Alt, Two(104)},        {F10, Alt, Two(113)},
    {F12, Plain, Two(134)},     {F11, Shift, Two(135)},
    {F12, Shift, Two(136)},     {F11, Ctrl, Two(137)},
    {F12, Ctrl, Two(138)},      {F11, Alt, Two(139)},
    {F12, Alt, Two(140)},       {Home, Plain, Two(71)},
    {Up, Plain, Two(72)},       {PgUp, Plain, Two(73)},
    {Left, Plain, Two(75)},     {Right, Plain, Two(77)},
    {End, Plain, Two(79)},      {Down, Plain, Two(80)},
    {PgDn, Plain, Two(81)},     {Insert, Plain, Two(82)},
    {Delete, Plain, Two(83)},   {Up, Shift, Two(72)},
    {Home, Ctrl, Two(119)},     {Up, Ctrl, Two(141)},
    {PgUp, Ctrl, Two(132)},     {Left, Ctrl, Two(115)},
    {Right, Ctrl, Two(116)},    {End, Ctrl, Two(117)},
    {Down, Ctrl, Two(145)},     {PgDn, Ctrl, Two(118)},
    {Insert, Ctrl, Two(146)},   {Delete, Ctrl, Two(147)},
    {Home, Alt, Two(151)},      {Up, Alt, Two(152)},
    {PgUp, Alt, Two(153)},      {Left, Alt, Two(155)},
    {Right, Alt, Two(157)},     {End, Alt, Two(159)},
    {Down, Alt, Two(160)},      {PgDn, Alt, Two(161)},
    {Insert, Alt, Two(162)},    {Delete, Alt, Two(163)},
    {Digit1, Alt, Two(120)},    {Digit9, Alt, Two(128)},
    {Digit0, Alt, Two(129)},    {Digit2, Ctrl, Two(3)},
    {Digit6, Ctrl, One(30)},    {LetterA, Ctrl, One(1)},
    {LetterB, Ctrl, One(2)},    {LetterZ, {true, true}, One(26)},
    {LetterX, Alt, Two(45)},    {LetterQ, {true, false, true}, Two(16)},
};

std::string Describe(const Key& key, Held held) {
  return std::string(held.shift ? "Shift+" : "") + (held.ctrl ? "Ctrl+" : "") +
         (held.alt ? "Alt+" : "") + std::string(key.web_code);
}

// Builds the key event SDL would deliver, with the held keys as modifier bits. Only the left-hand
// modifier keys are used.
KeyCodes OnTheDesktop(const Key& key, Held held) {
  uint16_t mod = KMOD_NONE;
  if (held.shift) mod |= KMOD_LSHIFT;
  if (held.ctrl) mod |= KMOD_LCTRL;
  if (held.alt) mod |= KMOD_LALT;
  return MapKeyDown(SDL_Keysym{key.place, key.sym, mod, 0});
}

KeyCodes InTheBrowser(const Key& key, Held held) {
  return MapKeyEvent({key.web_key, key.web_code, held.ctrl, held.alt, held.shift, false});
}

// Both maps are held to the same expected codes, so a key can't come to mean one thing on the
// desktop and another in the browser.
TEST(KeyMaps, BothGiveThePcsCodes) {
  for (const Case& c : Cases) {
    const std::string what = Describe(c.key, c.held);
    EXPECT_EQ(OnTheDesktop(c.key, c.held), c.expected) << what << " on the desktop";
    EXPECT_EQ(InTheBrowser(c.key, c.held), c.expected) << what << " in the browser";
  }
}

// Alt+letter gives the letter's scan code: its place on the PC keyboard, row by row.
TEST(KeyMaps, AltLettersFollowTheKeyboardRows) {
  const struct {
    std::string_view letters;
    // The scan code of the row's first letter; the others count up from it, so 'e', third in its
    // row, gives 16 + 2 = 18. The numbers jump between rows, from 25 for 'p' to 30 for 'a', so
    // each row needs its own start.
    uint8_t first_scan;
  } rows[] = {{"qwertyuiop", 16}, {"asdfghjkl", 30}, {"zxcvbnm", 44}};
  int letters_seen = 0;
  for (const auto& row : rows) {
    for (std::size_t i = 0; i < row.letters.size(); ++i) {
      const char letter = row.letters[i];
      // Subtracting 32 turns a lower-case ASCII letter into its capital, so 'q' gives "KeyQ". Both
      // strings are named variables because key only holds views of them.
      const std::string web_key(1, letter), web_code = std::string("Key") + char(letter - 32);
      // The place is left unknown on purpose: the desktop map has to find a letter's Alt code from
      // the keycode alone.
      const Key key{SDL_SCANCODE_UNKNOWN, SDLK_a + (letter - 'a'), web_key, web_code};
      const KeyCodes expected = Two(row.first_scan + static_cast<int>(i));
      EXPECT_EQ(OnTheDesktop(key, Alt), expected) << letter;
      EXPECT_EQ(InTheBrowser(key, Alt), expected) << letter;
      ++letters_seen;
    }
  }
  // Guards the table itself: a letter left out of a row would otherwise go untested without a
  // sign.
  EXPECT_EQ(letters_seen, 26);
}

// A function key or a digit with a shift key held is never one of the command loop's codes:
// Alt+1 does not bet, Shift+F1 does not open the credits.
TEST(KeyMaps, ShiftedFunctionKeysAndAltDigitsAreNoCommands) {
  const uint8_t commands[] = {27, ' ', '1', '2', '3', '4', ';', 'R'};
  // Two codes, and the second one, after UpCase, no command either.
  auto harmless = [&](KeyCodes codes) {
    // The scan code is raised as a typed letter would be. Alt+F10, for example, gives 113, which
    // is 'q' and becomes 'Q', not a command.
    const uint8_t second = UpCase(codes.code);
    return codes.kind == KeyCodes::Kind::Extended &&
           std::find(std::begin(commands), std::end(commands), second) == std::end(commands);
  };
  for (int n = 1; n <= 12; ++n) {
    const std::string name = "F" + std::to_string(n);
    const Key key = Named(SDLK_F1 + n - 1, name);
    // Plain is left out because an unmodified F1 gives 59, the code of ';', which is one of the
    // commands.
    for (const Held held : {Shift, Ctrl, Alt}) {
      EXPECT_TRUE(harmless(OnTheDesktop(key, held))) << Describe(key, held);
      EXPECT_TRUE(harmless(InTheBrowser(key, held))) << Describe(key, held);
    }
  }
  for (int n = 0; n <= 9; ++n) {
    const std::string digit(1, static_cast<char>('0' + n)), code = "Digit" + digit;
    // SDL numbers the digit row as it lies on the keyboard, with 0 after 9, so 0 needs a case of
    // its own. The keycodes follow ASCII, where 0 comes first, and SDLK_0 + n holds for all ten.
    const SDL_Scancode place =
        n == 0 ? SDL_SCANCODE_0 : static_cast<SDL_Scancode>(SDL_SCANCODE_1 + n - 1);
    const Key key{place, SDLK_0 + n, digit, code};
    EXPECT_TRUE(harmless(OnTheDesktop(key, Alt))) << Describe(key, Alt);
    EXPECT_TRUE(harmless(InTheBrowser(key, Alt))) << Describe(key, Alt);
  }
}

}  // namespace
