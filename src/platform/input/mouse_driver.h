// The mouse driver that the game reaches through its software interrupt: function 1 shows the
// pointer, 2 hides it, 3 reports the buttons and the position in screen pixels. Hosts feed it
// events; they wait in event order and each function-3 call applies at most one, so a polling
// loop sees even the shortest click go down and up, and where the pointer was when it did.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>

inline constexpr uint16_t LeftButton = 1;
inline constexpr uint16_t RightButton = 2;
inline constexpr uint16_t MiddleButton = 4;
// The buttons in the order desktops and pages number them, from 0: left, middle, right.
inline constexpr std::array<uint16_t, 3> ButtonsInOrder = {LeftButton, MiddleButton, RightButton};

// The button word of the button so numbered; 0 for any other.
uint16_t ButtonWord(int number);

class MouseDriver {
 public:
  // The pointer moves over a screen of `width` x `height` pixels.
  MouseDriver(int width, int height) : width_(width), height_(height) {}

  // Function 1, 2, 3 with the registers as words; other functions leave them unchanged.
  void Interrupt(uint16_t& ax, uint16_t& bx, uint16_t& cx, uint16_t& dx);

  // From the host. Positions are clamped to the screen.
  void Move(int x, int y);
  void Press(uint16_t button, int x, int y);
  void Release(uint16_t button, int x, int y);
  // Focus lost, or the pointer gone from the window: every held button is released, where the
  // press it ends carries out nothing (at the screen's top-left corner).
  void ReleaseAll();
  // After a wait in which nobody polled: changes made meanwhile are gone, only the present counts.
  void Settle();
  // True while function 3 has changes still to report.
  bool ChangesPending() const { return !changes_.empty(); }

  // What the host needs to draw the pointer.
  bool PointerVisible() const { return hide_level_ == 0; }
  int HideLevel() const { return hide_level_; }
  int PointerX() const { return latest_x_; }
  int PointerY() const { return latest_y_; }
  // The state function 3 last reported.
  uint16_t ReportedButtons() const { return buttons_; }
  int ReportedX() const { return x_; }
  int ReportedY() const { return y_; }

 private:
  struct Change {
    uint16_t buttons;  // the whole button word after the change
    int x, y;
    bool motion_only;
  };
  static constexpr std::size_t MaxChanges = 256;
  void Queue(Change change);
  int ClampX(int x) const;
  int ClampY(int y) const;
  int width_, height_;
  int hide_level_ = -1;  // 0 is visible; the driver starts hidden
  uint16_t buttons_ = 0;
  int x_ = 0, y_ = 0;  // as function 3 reports them
  uint16_t latest_buttons_ = 0;
  int latest_x_ = 0, latest_y_ = 0;  // where the pointer really is
  std::deque<Change> changes_;
};
