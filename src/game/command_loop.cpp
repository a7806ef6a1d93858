#include "game/command_loop.h"

#include <string>

#include "dialogs/about_box.h"
#include "dialogs/quit_dialog.h"
#include "display/button_bar.h"
#include "display/machine_face.h"
#include "display/message_line.h"
#include "display/starfield.h"
#include "game/spin.h"
#include "mouse/mouse_calls.h"
#include "platform/console.h"
#include "platform/program_name.h"
#include "platform/screen/graphics.h"
#include "purse/purse.h"
#include "purse/tones.h"
#include "screens/farewell_screen.h"
#include "screens/title_box.h"
#include "state/game_state.h"
#include "toolkit/graphics_startup.h"
#include "toolkit/panels.h"

namespace {

constexpr uint16_t ButtonPause = 80;  // a button shows pressed this long before its action

void BuildMainScreen() {
  StartGraphics();
  TitleBox(ProgramTitle);
  ClearDevice();
  DrawWindowFrame();
  DrawStarfield();
  DrawButtonBar();
  ResetGameState();
  ResetPointerCell();
  SetFillPattern(SolidFill, 0);
  Bar(262, 358, 310, 368);  // no stars just under the purse readout
  DrawMachine();
  ChangeBet(StartNewGame);
}

// A purse of 200,000,000 wins the game: one key to acknowledge, then a new game.
void CheckForWonGame() {
  if (CoinsInHand < WinningPurse) return;
  ShowMessage("* You have win this game *");
  ReadKey();
  ShowMessage("Press anykey to replay");
  ChangeBet(StartNewGame);
}

// The loop's commands: the seven buttons' and the close box's.
bool IsLoopCommand(uint8_t code) {
  return code == EscCode || ButtonFor(code) != NoButton;
}

void PressButtonThenPause(uint8_t code) {
  DrawButton(ButtonFor(code), Pressed);
  Delay(ButtonPause);
}

void Pull() {
  PressButtonThenPause(PullCode);
  if (CoinsInserted > 0) {
    PullSlot();
  } else {
    ShowMessage("No coin(s) inserted");
    WarningTone(50);
  }
}

void BetFromButton(uint8_t code, int16_t kind) {
  PressButtonThenPause(code);
  ChangeBet(kind);
}

void RunCommand(uint8_t code) {
  switch (code) {
    case CreditCode:
      DrawButton(ButtonFor(code), Pressed);  // no pause
      AboutBox();
      break;
    case Bet1Code:
      BetFromButton(code, 1);
      break;
    case Bet10Code:
      BetFromButton(code, 10);
      break;
    case Bet100Code:
      BetFromButton(code, 100);
      break;
    case BetMaxCode:
      BetFromButton(code, BetUpToMaximum);
      break;
    case ReplayCode:
      BetFromButton(code, StartNewGame);
      break;
    case PullCode:
      Pull();
      break;
    default:  // EscCode: the Esc key or the close box
      QuitDialog();
      break;
  }
}

// After every command: the bet message while coins are inserted, the buttons raised again, which
// also takes the command's code off Command.
void FinishCommand() {
  const std::string bet_text = DecimalText(CoinsInserted);
  if (CoinsInserted > 0) ShowMessage(bet_text + " coin(s) inserted", Telling::Status);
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
