#include "dialogs/quit_dialog.h"

#include <cstdint>

#include "display/button_bar.h"
#include "display/machine_face.h"
#include "mouse/mouse_calls.h"
#include "platform/console.h"
#include "platform/screen/graphics.h"
#include "platform/told.h"
#include "state/game_state.h"
#include "toolkit/panels.h"

namespace {

constexpr uint8_t CtrlB = 2;
constexpr uint8_t CancelCode = 'N';
constexpr uint8_t QuitKeyCode = 'Q';
constexpr uint8_t QuitCode = 'Y';

// A control of the dialog: its outline while held and at the release, its hit cells and its code.
struct Control {
  int x, y, w, h;
  uint16_t first_row, last_row, first_col, last_col;
  uint8_t code;
};

constexpr Control QuitButton = {210, 275, 85, 18, 34, 36, 26, 36, QuitCode};
constexpr Control CancelButton = {340, 275, 85, 18, 34, 36, 42, 52, CancelCode};
// Held and released, the close box is outlined at 15 x 13, smaller than it is first drawn.
constexpr Control CloseBox = {431, 151, 15, 13, 19, 20, 54, 55, EscCode};

bool InCells(const Control& control) {
  return PointerRow >= control.first_row && PointerRow <= control.last_row &&
         PointerCol >= control.first_col && PointerCol <= control.last_col;
}

// The control under the pointer's cell, or none. The button rows are tested first.
const Control* ControlAtPointer() {
  if (PointerRow >= QuitButton.first_row && PointerRow <= QuitButton.last_row) {
    if (InCells(QuitButton)) return &QuitButton;
    if (InCells(CancelButton)) return &CancelButton;
    return nullptr;
  }
  return InCells(CloseBox) ? &CloseBox : nullptr;
}

void DrawControl(const Control& control, int16_t raised) {
  DrawBevel(control.x, control.y, control.w, control.h, raised);
}

void DrawDialog() {
  SetFillPattern(SolidFill, 1);
  Bar(180, 150, 450, 168);
  SetFillPattern(SolidFill, 7);
  Bar(180, 168, 450, 300);
  Bar(432, 152, 447, 165);
  DrawBevel(180, 167, 271, 133, Raised);
  SetColor(15);
  OutTextXY(185, 155, "Unwise Choise");
  // The strip's edges in grey; they take two white pixels off the body's frame.
  SetColor(7);
  Line(180, 150, 180, 167);
  Line(450, 150, 450, 167);
  Line(180, 149, 450, 149);
  // The texts from here on are black: each raised outline leaves drawing colour 0.
  SetColor(0);
  DrawBevel(431, 151, 17, 14, Raised);
  OutTextXY(436, 155, "X");
  OutTextXY(237, 280, "Quit");
  DrawControl(QuitButton, Raised);
  OutTextXY(360, 280, "Cancel");
  DrawControl(CancelButton, Raised);
  OutTextXY(230, 200, "Are you sure you want");
  OutTextXY(230, 230, "to quit this program ?");
  for (const char* line : {"Unwise Choise", "Are you sure you want to quit this program ?", "Quit",
                           "Cancel"}) {
    Tell(line);
  }
  ShowPointer();
}

bool EndsWait(uint8_t code) {
  return code == CtrlB || code == EscCode || code == CancelCode || code == QuitKeyCode ||
         code == QuitCode;
}

void WaitForAnswer() {
  Command = NoCommand;
  do {
    if (KeyPressed()) Command = UpCase(ReadKey());
    PollDialogPointer();
  } while (!EndsWait(Command));
}

void Confirm() {
  QuitRequested = true;
  DrawControl(QuitButton, Pressed);
  Delay(100);
}

// Coloured dots over the blacked-out dialog; the generator is reseeded first.
void SprinkleDots() {
  Randomize();
  for (int i = 0; i < 200; ++i) {
    const int x = 180 + Random(270);
    const int y = 150 + Random(150);
    const int colour = 1 + Random(15);
    SetColor(colour);
    Line(x, y, x, y);
  }
}

void Cancel(uint8_t code) {
  HidePointer();
  if (code == CancelCode) {
    DrawControl(CancelButton, Raised);
  } else {
    DrawBevel(431, 151, 16, 13, Pressed);
  }
  DrawCloseBoxOutline();
  Delay(100);
  SetFillPattern(SolidFill, 0);
  Bar(180, 149, 451, 300);
  SprinkleDots();
  DrawMachine();
}

}  // namespace

void PollDialogPointer() {
  PollMouse();
  if (!LeftButtonAlone()) return;
  // Held: the control under the pointer shows pressed, also in the pass that sees the release.
  do {
    ShowPointer();
    PollMouse();
    TakePointerCell();
    if (const Control* held = ControlAtPointer()) DrawControl(*held, Pressed);
  } while (LeftButtonAlone());
  // Released: only the control under the pointer now is drawn raised and gives its code.
  TakePointerCell();
  HidePointer();
  if (const Control* released = ControlAtPointer()) {
    DrawControl(*released, Raised);
    Command = released->code;
  }
  ShowPointer();
}

void QuitDialog() {
  DrawDialog();
  WaitForAnswer();
  const uint8_t answer = Command;
  if (answer == QuitKeyCode || answer == QuitCode) {
    Confirm();
  } else if (answer == CancelCode || answer == EscCode) {
    Cancel(answer);
  }
  ShowPointer();
  ResetPointerCell();
  Command = NoCommand;
}
