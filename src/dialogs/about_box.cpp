#include "dialogs/about_box.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "display/button_bar.h"
#include "display/machine_face.h"
#include "mouse/mouse_calls.h"
#include "platform/console.h"
#include "platform/screen/graphics.h"
#include "platform/told.h"
#include "purse/purse.h"
#include "state/game_state.h"
#include "toolkit/panels.h"

namespace {

// The credits: headings (the even entries, yellow) with their values under them (light green).
// Each rests at y 150 + offset; the leading blanks centre them near x 324.
struct CreditLine {
  std::string_view text;
  int16_t offset;
};

constexpr std::array<CreditLine, 6> CreditLines = {{
    {"                Programmer", 0},
    {"               Dastremoyle", 20},
    {"               Homepage URL", 60},
    {"http://example.org/~dastremoyle/", 80},
    {"              Email Address", 120},
    {"         dastremoyle@example.org", 140},
}};

constexpr int CreditX = 160;
constexpr int16_t RestingY = 150;
constexpr int16_t LowestY = 440;  // where each line first appears, below the panel
constexpr int HeadingColour = 14;
constexpr int ValueColour = 10;

void DrawStarryPanel() {
  DrawPanel(150, 80, 290, 300, 0, 0);
  for (int i = 0; i < 600; ++i) {
    const int x = 150 + Random(300);
    const int y = 80 + Random(300);
    const int colour = 1 + Random(15);
    PutPixel(x, y, colour);
  }
}

// Lines first, first + 2, first + 4 of the scroll position `scroll`, drawn `shift` pixels lower.
// A line takes part only once its place has risen to LowestY.
void WriteScrolledLines(std::size_t first, int16_t scroll, int16_t shift) {
  for (std::size_t i = first; i < CreditLines.size(); i += 2) {
    const int y = scroll + CreditLines[i].offset;
    if (y <= LowestY) OutTextXY(CreditX, y + shift, CreditLines[i].text);
  }
}

// Thirty steps of 10 pixels: every line erased where it was, then drawn 10 pixels higher.
void ScrollCredits() {
  for (const CreditLine& line : CreditLines) {
    Tell(line.text.substr(line.text.find_first_not_of(' ')));
  }
  int16_t scroll = 450;
  for (int step = 0; step < 30; ++step) {
    scroll -= 10;
    SetColor(0);
    WriteScrolledLines(0, scroll, 10);
    WriteScrolledLines(1, scroll, 10);
    SetColor(HeadingColour);
    WriteScrolledLines(0, scroll, 0);
    SetColor(ValueColour);
    WriteScrolledLines(1, scroll, 0);
    Delay(100);
  }
}

// Any key but Ctrl+A, or a left click, ends the wait.
void WaitForKeyOrClick() {
  ShowPointer();
  const uint16_t baseline = ReadClick();
  uint8_t code = 1;
  do {
    if (KeyPressed()) code = ReadKey();
    if (ReadClick() != baseline) code = 2;
  } while (code == 1);
}

void EraseCredits() {
  SetColor(0);
  for (const CreditLine& line : CreditLines) {
    OutTextXY(CreditX, RestingY + line.offset, line.text);
  }
}

}  // namespace

void AboutBox() {
  DrawStarryPanel();
  ScrollCredits();
  WaitForKeyOrClick();
  HidePointer();
  DrawButton(ButtonFor(CreditCode), Pressed);
  EraseCredits();
  ResetPointerCell();
  Command = NoCommand;
  ShowPointer();
  DrawMachine();
  ChangeBet(RedrawPurseOnly);
}
