#include "mouse/mouse_calls.h"

#include "platform/platform.h"

namespace {

// The module's own four words for ShowPointer, HidePointer and ReadClick. Between calls they keep
// whatever the driver left in them.
uint16_t function_word = 0;
uint16_t buttons_word = 0;
uint16_t x_word = 0;
uint16_t y_word = 0;

void CallDriver(uint16_t function) {
  function_word = function;
  MouseCall(function_word, buttons_word, x_word, y_word);
}

bool LeftButtonAlone() { return buttons_word == 1; }

}  // namespace

void MouseCall(uint16_t& ax, uint16_t& bx, uint16_t& cx, uint16_t& dx) {
  MouseInterrupt(ax, bx, cx, dx);
}

void ResetMouseCalls() {
  function_word = buttons_word = x_word = y_word = 0;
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
  return static_cast<uint16_t>(x_word / 8 + y_word / 8);
}
