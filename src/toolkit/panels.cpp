#include "toolkit/panels.h"

#include "platform/screen/graphics.h"

void DrawBevel(int x, int y, int w, int h, int16_t raised) {
  // Top and left first; bottom and right over them, so three corners take the second colour.
  SetColor(raised != 0 ? 15 : 0);
  Line(x, y, x + w, y);
  Line(x, y, x, y + h);
  SetColor(raised != 0 ? 0 : 15);
  Line(x, y + h, x + w, y + h);
  Line(x + w, y, x + w, y + h);
}

void DrawPanel(int x, int y, int w, int h, int fill, int16_t rings) {
  SetFillPattern(SolidFill, fill);
  Bar(x, y, x + w, y + h);
  // Rings two pixels apart in the drawing colour already set, the first three pixels in.
  for (int k = 1; k <= rings; ++k) {
    const int d = 2 * k + 1;
    Line(x + d, y + d, x + w - d, y + d);
    Line(x + d, y + h - d, x + w - d, y + h - d);
    Line(x + d, y + d, x + d, y + h - d);
    Line(x + w - d, y + d, x + w - d, y + h - d);
  }
}

void DrawWindowFrame() {
  SetFillPattern(SolidFill, 1);
  Bar(10, 10, 621, 28);
  SetColor(7);
  Line(10, 9, 10, 600);  // the side borders run off the screen and end clipped at row 479
  Line(620, 9, 620, 600);
  Line(10, 28, 620, 28);
  Line(10, 9, 620, 9);
  Line(10, 479, 620, 479);
  SetFillPattern(SolidFill, 7);
  Bar(603, 12, 617, 24);
  DrawCloseBoxOutline();
  SetColor(0);
  OutTextXY(607, 15, "X");
}

void DrawCloseBoxOutline() {
  DrawBevel(603, 12, 14, 12, Raised);
}
