#include "mouse/mouse_calls.h"

#include "platform/platform.h"
#include "state/game_state.h"

namespace {

void CallDriver(uint16_t function) {
  MouseRegisters& words = Game().call_words;
  words.function = function;
  MouseCall(words.function, words.buttons, words.x, words.y);
}

bool LeftButtonAlone() { return Game().call_words.buttons == 1; }

}  // namespace

void MouseCall(uint16_t& ax, uint16_t& bx, uint16_t& cx, uint16_t& dx) {
  MouseInterrupt(ax, bx, cx, dx);
}

void ShowPointer() { CallDriver(1); }

void HidePointer() { CallDriver(2); }

uint16_t ReadClick() {
  CallDriver(3);
  if (!LeftButtonAlone()) return NoClick;
  // A click is under way: wait it out and answer with the cell where it ended.
  do {
    CallDriver(3);
  } while (LeftButtonAlone());
  const MouseRegisters& words = Game().call_words;
  return static_cast<uint16_t>(words.x / 8 + words.y / 8);
}
