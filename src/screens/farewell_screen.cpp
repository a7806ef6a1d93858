#include "screens/farewell_screen.h"

#include "mouse/mouse_calls.h"
#include "platform/console.h"
#include "platform/screen/graphics.h"
#include "platform/told.h"
#include "screens/wait_and_wipe.h"
#include "state/game_state.h"
#include "toolkit/panels.h"

void FarewellScreen() {
  HidePointer();
  ClearDevice();
  SetFillPattern(SolidFill, 7);
  Bar(180, 150, 450, 300);
  DrawBevel(180, 150, 270, 150, Raised);
  // In the black that the raised outline leaves.
  OutTextXY(245, 210, "Thanks for trying");
  OutTextXY(265, 230, "this program.");
  OutTextXY(370, 280, "- tesmor");
  Tell("Thanks for trying this program.");
  Tell("- tesmor");
  // Here the baseline is taken before the pointer is shown.
  ClickBaseline = ReadClick();
  ShowPointer();
  AwaitKeyOrClick();
  HidePointer();
  WipeBoxBlack(180);
  Delay(200);
}
