/*
 * Reseeds the generator, then scatters random dots over x 13 to 612 and y 30 to 449; dots may
 * coincide.
 */
#include "display/starfield.h"

#include "platform/console.h"
#include "platform/screen/graphics.h"

namespace {
constexpr int StarCount = 2000;
}

void DrawStarfield() {
  Randomize();
  for (int star = 0; star < StarCount; ++star) {
    const int x = 13 + Random(600);
    const int y = 30 + Random(420);
    const int colour = 1 + Random(15);  // never black
    SetColor(colour);
    SetFillPattern(SolidFill, colour);
    PutPixel(x, y, colour);
  }
}
