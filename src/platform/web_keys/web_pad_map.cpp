#include "platform/web_keys/web_pad_map.h"

#include "platform/input/pad_buttons.h"

namespace {

struct StandardButton {
  int index;
  PadButton button;
};

// The standard layout's indices: the face buttons bottom, right, left, top, the shoulders, then
// (past the triggers) Back and Start.
constexpr StandardButton StandardButtons[] = {
    {0, PadButton::South}, {1, PadButton::East},         {2, PadButton::West},
    {3, PadButton::North}, {4, PadButton::LeftShoulder}, {5, PadButton::RightShoulder},
    {8, PadButton::Back},  {9, PadButton::Start},
};

}  // namespace

KeyCodes MapGamepadButton(int index) {
  for (const StandardButton& standard : StandardButtons) {
    if (standard.index == index) return PadCodes(standard.button);
  }
  return {};
}
