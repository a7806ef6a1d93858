#include "display/message_line.h"

#include <cstdint>

#include "platform/screen/graphics.h"

namespace {
constexpr int16_t MessageCentre = 303;

void DrawMessage(const std::string& text) {
  // Centred on x 303 at 6 pixels a character, the small font's mean advance.
  const auto length = static_cast<int16_t>(text.size());
  const auto x = static_cast<int16_t>(MessageCentre - (6 * length) / 2);
  SetTextStyle(SmallFont, HorizDir, 0);
  SetColor(0);
  SetFillPattern(SolidFill, 7);
  Bar(215, 298, 390, 311);
  OutTextXY(x, 298, text);
  SetTextStyle(DefaultFont, HorizDir, 0);
}

}  // namespace

void ShowMessage(std::string text, Telling kind) {
  DrawMessage(text);
  Tell(text, kind);
}

void ShowMessagePlaceholder() { DrawMessage("Message Box"); }
