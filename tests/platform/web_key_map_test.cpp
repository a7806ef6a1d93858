// What only the browser's key map does: characters from the key's own character, the system's
// shortcuts, and which keys the page keeps from the browser. The PC's codes themselves are in
// key_maps_test, for both maps.
#include "platform/web_keys/web_key_map.h"

#include <gtest/gtest.h>

namespace {

using Kind = KeyCodes::Kind;

// One key event and its two expected answers: the codes it maps to, and whether the page keeps it
// from the browser. Empty codes stand for an event that gives no PC key; no such row is claimed,
// though a row with codes may still be left to the browser, as F5 is.
struct WebCase {
  const char* what;
  KeyEventFields event;
  KeyCodes codes;
  bool claimed;
};

// Both views keep pointing at the caller's text, so pass string literals, as the table does.
constexpr KeyEventFields Key(std::string_view key, std::string_view code, bool ctrl = false,
                             bool alt = false, bool shift = false, bool meta = false) {
  return {key, code, ctrl, alt, shift, meta};
}

// Rows with the same key position show what decides. "KeyA" gives 'a' from its character when
// plain, but Extended 30 with Alt alone, whatever character the event carries. Ctrl and Alt
// together count as AltGr, so the character comes through again and is claimed.
const WebCase Cases[] = {
    {"a", Key("a", "KeyA"), {Kind::Plain, 'a'}, true},
    {"Shift+a", Key("A", "KeyA", false, false, true), {Kind::Plain, 'A'}, true},
    {"1", Key("1", "Digit1"), {Kind::Plain, '1'}, true},
    {"space", Key(" ", "Space"), {Kind::Plain, ' '}, true},
    {"semicolon", Key(";", "Semicolon"), {Kind::Plain, ';'}, true},
    {"keypad 8 with Num Lock", Key("8", "Numpad8"), {Kind::Plain, '8'}, true},
    {"keypad 8 without Num Lock", Key("ArrowUp", "Numpad8"), {Kind::Extended, 72}, true},
    {"F1: help stays closed", Key("F1", "F1"), {Kind::Extended, 59}, true},
    {"F5 still reloads", Key("F5", "F5"), {Kind::Extended, 63}, false},
    {"Tab moves the focus on", Key("Tab", "Tab"), {Kind::Plain, 9}, false},
    {"Shift+Tab moves it back", Key("Tab", "Tab", false, false, true), {Kind::Extended, 15}, false},
    {"Ctrl+Tab stays the browser's", Key("Tab", "Tab", true), {Kind::Extended, 148}, false},
    {"Alt+1 is the PC's, and the browser's",
     Key("1", "Digit1", false, true),
     {Kind::Extended, 120},
     false},
    {"Option+1 on a Mac", Key("\xC2\xA1", "Digit1", false, true), {Kind::Extended, 120}, false},
    {"Option+A on a Mac", Key("\xC3\xA5", "KeyA", false, true), {Kind::Extended, 30}, false},
    {"Ctrl+semicolon types nothing", Key(";", "Semicolon", true), {}, false},
    {"AltGr+q types @", Key("@", "KeyQ", true, true), {Kind::Plain, '@'}, true},
    {"AltGr+a types its character", Key("a", "KeyA", true, true), {Kind::Plain, 'a'}, true},
    {"Meta+a is the system's", Key("a", "KeyA", false, false, false, true), {}, false},
    {"Meta+F1", Key("F1", "F1", false, false, false, true), {}, false},
    {"F13 is no PC key", Key("F13", "F13"), {}, false},
    {"Shift alone", Key("Shift", "ShiftLeft", false, false, true), {}, false},
    {"é has no code here", Key("\xC3\xA9", "Digit2"), {}, false},
};

TEST(WebKeyMap, CharactersShortcutsAndWhatThePageKeeps) {
  for (const WebCase& c : Cases) {
    const KeyCodes codes = MapKeyEvent(c.event);
    // A failed check doesn't stop the loop, so one run reports each wrong row by its label.
    EXPECT_EQ(codes, c.codes) << c.what;
    // This takes the codes just mapped, not the expected ones, so a mapping error can show up here
    // as well.
    EXPECT_EQ(ClaimedFromBrowser(c.event, codes), c.claimed) << c.what;
  }
}

}  // namespace
