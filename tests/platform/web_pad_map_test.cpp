#include "platform/web_keys/web_pad_map.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/input/pad_buttons.h"

namespace {

// The cast is needed because a char may be signed, and braces refuse a narrowing conversion.
KeyCodes Typed(char c) {
  return {KeyCodes::Kind::Plain, static_cast<uint8_t>(c)};
}

// Empty codes mean the button gives no key, as for the out-of-range indexes -1 and 17.
struct GamepadCase {
  int index;  // in the standard gamepad layout
  KeyCodes codes;
};

// The keys the desktop's controller gives for the same places (tests/sdl/game_controllers_test).
const GamepadCase GamepadCases[] = {
    {0, Typed(' ')}, {1, Typed(27)},  {2, Typed('1')}, {3, Typed('2')}, {4, Typed('3')},
    {5, Typed('4')}, {8, Typed(';')}, {9, Typed('y')}, {6, {}},         {7, {}},
    {10, {}},        {12, {}},        {16, {}},        {17, {}},        {-1, {}},
};

TEST(WebPadMap, TheStandardGamepadsButtonsGiveTheDesktopControllersKeys) {
  for (const GamepadCase& c : GamepadCases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(MapGamepadButton(c.index), c.codes);
  }
}

TEST(PadButtons, EveryButtonGivesAKeyOfItsOwn) {
  std::set<PadButton> buttons;
  std::set<uint8_t> codes;
  for (const PadBinding& binding : PadBindings()) {
    // insert returns false in second for a value already in the set, so a duplicate fails here.
    EXPECT_TRUE(buttons.insert(binding.button).second);
    EXPECT_TRUE(codes.insert(binding.codes.code).second);
    EXPECT_EQ(binding.codes.kind, KeyCodes::Kind::Plain);
  }
  EXPECT_EQ(buttons.size(), 8u);
}

}  // namespace
