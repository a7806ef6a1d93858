#include "display/button_bar.h"

#include <array>
#include <string_view>

#include "mouse/mouse_calls.h"
#include "platform/screen/graphics.h"
#include "state/game_state.h"
#include "toolkit/panels.h"

namespace {

struct Button {
  int x, width;
  std::string_view label;
  int label_x;
  uint8_t code;
  uint16_t first_col, last_col;  // hit columns in rows 57-59; neighbours share their end column
};

constexpr std::array<Button, 7> Buttons = {{
    {12, 69, "Credit", 26, CreditCode, 1, 9},
    {85, 76, "Bet 1", 105, Bet1Code, 9, 19},
    {165, 78, "Bet 10", 180, Bet10Code, 19, 29},
    {247, 78, "Bet 100", 258, Bet100Code, 29, 39},
    {329, 78, "Bet Max", 340, BetMaxCode, 39, 49},
    {411, 82, "Replay", 425, ReplayCode, 49, 59},
    {497, 120, "Pull Slot", 522, PullCode, 59, 76},
}};

constexpr int ButtonTop = 460;
constexpr int ButtonHeight = 18;
constexpr int LabelY = 465;
constexpr uint16_t UnusedCell = 10000;

// What the pointer's cell lies on: nothing, a button 1 to 7, or the window's close box.
constexpr int NoHit = 0;
constexpr int CloseBoxHit = -1;

int HitTest() {
  if (PointerRow == 1 || PointerRow == 2) {
    return (PointerCol == 75 || PointerCol == 76) ? CloseBoxHit : NoHit;
  }
  if (PointerRow < 57 || PointerRow > 59) return NoHit;
  for (int i = 0; i < static_cast<int>(Buttons.size()); ++i) {
    if (PointerCol >= Buttons[i].first_col && PointerCol <= Buttons[i].last_col) return i + 1;
  }
  return NoHit;
}

// While the button is held: the button under the pointer shows pressed, the close box gives Esc.
void FollowPress() {
  while (LeftButtonAlone()) {
    PollMouse();
    TakePointerCell();
    const int hit = HitTest();
    if (hit == CloseBoxHit) {
      Command = EscCode;
    } else if (hit != NoHit) {
      DrawButton(static_cast<int16_t>(hit), Pressed);
    }
    ShowPointer();
  }
}

// Where the press ended decides the command; the control there is drawn raised again.
void FinishPress() {
  TakePointerCell();
  HidePointer();
  const int hit = HitTest();
  if (hit == CloseBoxHit) {
    Command = EscCode;
    DrawCloseBoxOutline();
  } else if (hit != NoHit) {
    DrawButton(static_cast<int16_t>(hit), Raised);
    Command = Buttons[hit - 1].code;  // after DrawButton, which sets Command to NoCommand
  }
  ShowPointer();
}

}  // namespace

void PollMouse() {
  PointerRegs.function = 3;
  MouseCall(PointerRegs.function, PointerRegs.buttons, PointerRegs.x, PointerRegs.y);
}

void TakePointerCell() {
  PointerCol = PointerRegs.x / 8;
  PointerRow = PointerRegs.y / 8;
}

bool LeftButtonAlone() {
  return PointerRegs.buttons == 1;
}

int16_t ButtonFor(uint8_t code) {
  for (int16_t i = 1; i <= static_cast<int16_t>(Buttons.size()); ++i) {
    if (Buttons[i - 1].code == code) return i;
  }
  return NoButton;
}

void DrawButton(int16_t index, int16_t raised) {
  HidePointer();
  const Button& button = Buttons[index - 1];
  DrawBevel(button.x, ButtonTop, button.width, ButtonHeight, raised);
  Command = NoCommand;
  ShowPointer();
}

void RaiseAllButtons() {
  for (int16_t i = 1; i <= static_cast<int16_t>(Buttons.size()); ++i) DrawButton(i, Raised);
}

void DrawButtonBar() {
  SetFillPattern(SolidFill, 7);
  Bar(10, 458, 620, 480);
  RaiseAllButtons();
  SetColor(0);
  for (const Button& button : Buttons) OutTextXY(button.label_x, LabelY, button.label);
}

void ResetPointerCell() {
  PointerCol = UnusedCell;
  PointerRow = UnusedCell;
}

void PollPointer() {
  ResetPointerCell();
  PollMouse();
  if (!LeftButtonAlone()) return;
  FollowPress();
  FinishPress();
}
