#include "platform/input/pad_buttons.h"

namespace {

constexpr KeyCodes Typed(char c) {
  return {KeyCodes::Kind::Plain, static_cast<uint8_t>(c)};
}

// The four bets on the left face button, the top one and the shoulders, the pull on the bottom
// one; the right one asks whether to quit and, in the quit dialog, goes back to the game (Esc),
// where Start quits (Y, which the game itself passes over).
const PadBinding Bindings[] = {
    {PadButton::South, Typed(' '), "space"},
    {PadButton::East, PcCodes(PcKey::Escape, {}), "Esc"},
    {PadButton::West, Typed('1'), "1"},
    {PadButton::North, Typed('2'), "2"},
    {PadButton::LeftShoulder, Typed('3'), "3"},
    {PadButton::RightShoulder, Typed('4'), "4"},
    {PadButton::Back, Typed(';'), ";"},
    {PadButton::Start, Typed('y'), "Y"},
};

}  // namespace

std::span<const PadBinding> PadBindings() {
  return Bindings;
}

KeyCodes PadCodes(PadButton button) {
  for (const PadBinding& binding : Bindings) {
    if (binding.button == button) return binding.codes;
  }
  return {};
}
