// The same file of the game's layers with what the game may call: it compiles, so the other probe
// fails for the header it names and nothing else.
#include "display/message_line.h"
#include "platform/console.h"
#include "platform/screen/graphics.h"

void DrawFromTheGame() {
  Bar(0, 0, 1, 1);
  Delay(1);
}
