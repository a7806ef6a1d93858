#include "screens/title_box.h"

#include <cstdint>

#include "mouse/mouse_calls.h"
#include "platform/console.h"
#include "platform/screen/graphics.h"
#include "platform/told.h"
#include "state/game_state.h"
#include "toolkit/panels.h"

namespace {

constexpr uint8_t Blank = ' ';

// The pointer shows only while the box waits; the baseline is taken with it shown.
uint8_t WaitForKeyOrClick() {
  ShowPointer();
  ClickBaseline = ReadClick();
  const uint8_t answer = AwaitKeyOrClick();
  HidePointer();
  return answer;
}

// The outline's bottom edge lies on the panel's last row: the height is 151, not 152.
void DrawTitleOutline() { DrawBevel(179, 149, 272, 151, Raised); }

// The panel is filled in again a grey row at a time under the credit lines, which are drawn
// again in black before each row so a row crossing them is made good at the next step.
void ShowCredits() {
  Tell("Programmer : Dastremoyle");
  Tell("Language   : C++20");
  ForEachWipeRow([](int y) {
    SetColor(0);
    OutTextXY(210, 210, "Programmer : Dastremoyle");
    OutTextXY(210, 230, "Language   : C++20");
    SetColor(7);
    Line(179, y, 450, y);
    Delay(10);
  });
}

}  // namespace

void TitleBox(std::string title) {
  SetFillPattern(SolidFill, 7);
  Bar(180, 150, 450, 300);
  SetColor(0);
  OutTextXY(315 - 4 * static_cast<int>(title.size()), 220, title);
  Tell(title);
  DrawTitleOutline();
  SetTextStyle(DefaultFont, HorizDir, 0);
  const uint8_t answer = WaitForKeyOrClick();
  WipeBoxBlack(179);
  if (answer == Blank) return;
  ShowCredits();
  DrawTitleOutline();
  WaitForKeyOrClick();
}
