#include "display/machine_face.h"

#include <string>

#include "display/message_line.h"
#include "platform/program_name.h"
#include "platform/screen/graphics.h"
#include "state/game_state.h"
#include "toolkit/panels.h"

void DrawLeverKnob() {
  // Rows shorten away from the middle: x 413 to 434 at y 173, 418 to 429 at y 168.
  for (int k = 5; k >= 0; --k) Line(413 + k, 173 - k, 434 - k, 173 - k);
  for (int k = 1; k <= 6; ++k) Line(413 + k, 173 + k, 434 - k, 173 + k);
}

void DrawLeverAtRest() {
  SetFillPattern(SolidFill, 7);
  Bar(400, 202, 420, 210);  // the arm, over the body edge's right line so that it joins the body
  Bar(420, 180, 428, 210);  // the shaft
  SetColor(15);
  Line(400, 201, 419, 201);
  Line(419, 180, 419, 201);
  // The knob sets no colour, so it comes out in the edges' white.
  DrawLeverKnob();
}

void DrawReels() {
  for (int i = 0; i < 4; ++i) {
    OutTextXY(265 + 20 * i, 207, std::string(1, static_cast<char>(Reels[i] & 0xFF)));
  }
}

void DrawMachine() {
  SetColor(15);
  OutTextXY(15, 15, ProgramTitle);
  SetFillPattern(SolidFill, 7);
  Bar(200, 130, 400, 330);
  DrawBevel(199, 130, 202, 200, Raised);
  DrawBevel(250, 200, 100, 20, Pressed);
  DrawLeverAtRest();
  SetColor(8);
  DrawReels();
  DrawBevel(214, 297, 177, 15, Pressed);
  ShowMessagePlaceholder();
}
