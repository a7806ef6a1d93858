#include "platform/input/mouse_driver.h"

#include <algorithm>

int MouseDriver::ClampX(int x) const { return std::clamp(x, 0, width_ - 1); }
int MouseDriver::ClampY(int y) const { return std::clamp(y, 0, height_ - 1); }

uint16_t ButtonWord(int number) {
  if (number < 0 || number >= static_cast<int>(ButtonsInOrder.size())) return 0;
  return ButtonsInOrder[static_cast<std::size_t>(number)];
}

void MouseDriver::Interrupt(uint16_t& ax, uint16_t& bx, uint16_t& cx, uint16_t& dx) {
  switch (ax) {
    case 1:
      hide_level_ = std::min(hide_level_ + 1, 0);
      break;
    case 2:
      --hide_level_;
      break;
    case 3:
      if (!changes_.empty()) {
        const Change change = changes_.front();
        changes_.pop_front();
        buttons_ = change.buttons;
        x_ = change.x;
        y_ = change.y;
      }
      bx = buttons_;
      cx = static_cast<uint16_t>(x_);
      dx = static_cast<uint16_t>(y_);
      break;
    default:
      break;
  }
}

void MouseDriver::Queue(Change change) {
  // A run of moves between button changes only needs its last position.
  if (change.motion_only && !changes_.empty() && changes_.back().motion_only) {
    changes_.back() = change;
    return;
  }
  if (changes_.size() >= MaxChanges) changes_.pop_front();
  changes_.push_back(change);
}

void MouseDriver::Move(int x, int y) {
  latest_x_ = ClampX(x);
  latest_y_ = ClampY(y);
  Queue({latest_buttons_, latest_x_, latest_y_, true});
}

void MouseDriver::Press(uint16_t button, int x, int y) {
  latest_x_ = ClampX(x);
  latest_y_ = ClampY(y);
  latest_buttons_ |= button;
  Queue({latest_buttons_, latest_x_, latest_y_, false});
}

void MouseDriver::Release(uint16_t button, int x, int y) {
  latest_x_ = ClampX(x);
  latest_y_ = ClampY(y);
  latest_buttons_ &= static_cast<uint16_t>(~button);
  Queue({latest_buttons_, latest_x_, latest_y_, false});
}

void MouseDriver::ReleaseAll() {
  if (latest_buttons_ == 0) return;
  latest_buttons_ = 0;
  // The desktop took the button-up: the player never let go over the game. Function 3 reports
  // the release at the screen's top-left corner, on the window's frame, where it ends the hold
  // on no control; the pointer itself stays where it is, and the next change reports it there.
  Queue({0, 0, 0, false});
}

void MouseDriver::Settle() {
  changes_.clear();
  buttons_ = latest_buttons_;
  x_ = latest_x_;
  y_ = latest_y_;
}
