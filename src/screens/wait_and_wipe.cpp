#include "screens/wait_and_wipe.h"

#include "mouse/mouse_calls.h"
#include "platform/console.h"
#include "platform/screen/graphics.h"
#include "state/game_state.h"


uint8_t AwaitKeyOrClick() {
  uint8_t answer = 1;
  do {
    if (ReadClick() != ClickBaseline) answer = 2;
    if (KeyPressed()) answer = ReadKey();
  } while (answer == 1);
  return answer;
}

void WipeBoxBlack(int left) {
  SetColor(0);
  ForEachWipeRow([left](int y) {
    Line(left, y, 450, y);
    Delay(10);
  });
}
