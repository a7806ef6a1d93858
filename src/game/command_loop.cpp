#include "game/command_loop.h"

#include <string>

#include "dialogs/about_box.h"
#include "dialogs/quit_dialog.h"
#include "display/button_bar.h"
#include "display/machine_face.h"
#include "display/message_line.h"
#include "display/starfield.h"
#include "state/game_state.h"
#include "purse/purse.h"
#include "game/spin.h"
#include "purse/tones.h"
#include "mouse/mouse_calls.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "screens/farewell_screen.h"
#include "screens/title_box.h"
#include "toolkit/graphics_startup.h"
#include "toolkit/panels.h"

namespace {

constexpr uint16_t ButtonPause = 80;  // a button shows pressed this long before its action

void BuildMainScreen() {
  StartGraphics();
  TitleBox("Corvane Version 3");
  ClearDevice();
  DrawWindowFrame();
  DrawStarfield();
  DrawButtonBar();
  ResetPointerCell();
  Command = NoCommand;
  QuitRequested = false;
  Reels = {Spade, Spade, Spade, Spade};
  SetFillPattern(SolidFill, 0);
  Bar(262, 358, 310, 368);  // no stars just under the purse readout
  DrawMachine();
  ChangeBet(0);
}

// A purse of 200,000,000 wins the game: one key to acknowledge, then a new game.
void CheckForWonGame() {
  if (CoinsInHand < WinningPurse) return;
  ShowMessage("* You have win this game *");
  ReadKey();
  ShowMessage("Press anykey to replay");
  ChangeBet(0);
}

bool IsLoopCommand(uint8_t code) {
  switch (code) {
    case 27:
    case ' ':
    case '1':
    case '2':
    case '3':
    case '4':
    case ';':
    case 'R':
      return true;
    default:
      return false;
  }
}

void PressButtonThenPause(int16_t button) {
  DrawButton(button, Pressed);
  Delay(ButtonPause);
}

void Pull() {
  PressButtonThenPause(7);
  if (CoinsInserted > 0) {
    PullSlot();
  } else {
    ShowMessage("No coin(s) inserted");
    WarningTone(50);
  }
}

void BetFromButton(int16_t button, int16_t kind) {
  PressButtonThenPause(button);
  ChangeBet(kind);
}

void RunCommand(uint8_t code) {
  switch (code) {
    case ';':
      DrawButton(1, Pressed);
      AboutBox();
      break;
    case '1':
      BetFromButton(2, 1);
      break;
    case '2':
      BetFromButton(3, 10);
      break;
    case '3':
      BetFromButton(4, 100);
      break;
    case '4':
      BetFromButton(5, 1000);
      break;
    case 'R':
      BetFromButton(6, 0);
      break;
    case ' ':
      Pull();
      break;
    default:  // 27, Esc or the close box
      QuitDialog();
      break;
  }
}

// After every command: the bet message while coins are inserted, the buttons raised again.
void FinishCommand() {
  const std::string bet_text = DecimalText(CoinsInserted);
  if (CoinsInserted > 0) ShowMessage(bet_text + " coin(s) inserted");
  RaiseAllButtons();
  ShowPointer();
}

}  // namespace

void RunCommandPass() {
  CheckForWonGame();
  ShowPointer();
  PollPointer();
  if (KeyPressed()) Command = UpCase(ReadKey());
  if (!IsLoopCommand(Command)) return;
  HidePointer();
  RunCommand(Command);
  FinishCommand();
}

int RunGame() {
  try {
    BuildMainScreen();
    do {
      RunCommandPass();
    } while (!QuitRequested);
    FarewellScreen();
    CloseGraph();
    ShowPointer();
    return 0;
  } catch (const ProgramExit& exit) {
    return exit.code;
  }
}
