#include "fuzz/fuzz_script.h"

#include <array>

#include "platform/input/mouse_driver.h"
#include "state/game_state.h"

namespace {

template <typename T>
struct Weighted {
  int weight;
  T item;
};

template <typename T, size_t N>
const T& Pick(Pcg32& rng, const std::array<Weighted<T>, N>& table) {
  int total = 0;
  for (const auto& entry : table) total += entry.weight;
  int roll = Draw(rng, total);
  for (const auto& entry : table) {
    if (roll < entry.weight) return entry.item;
    roll -= entry.weight;
  }
  return table.back().item;
}

struct KeyPress {
  uint8_t code;
  bool extended;
};

constexpr uint8_t F1Scan = 59, InsertScan = 82, PgDnScan = 81;

// The command loop's keys, the quit dialog's, and a few that mean nothing or something else.
constexpr std::array<Weighted<KeyPress>, 21> GameKeys = {{
    {24, {'1', false}},
    {24, {'2', false}},
    {24, {'3', false}},
    {32, {'4', false}},
    {56, {' ', false}},
    {8, {'R', false}},
    {8, {'r', false}},
    {2, {';', false}},
    {2, {F1Scan, true}},  // the about box by its second code
    {4, {27, false}},     // Esc
    {1, {'y', false}},
    {1, {'Y', false}},
    {1, {'q', false}},
    {1, {'Q', false}},
    {8, {'n', false}},
    {8, {'N', false}},
    {6, {2, false}},          // Ctrl+B leaves the quit dialog
                              // standing
    {4, {1, false}},          // Ctrl+A, the one key the about box ignores
    {4, {InsertScan, true}},  // scan code 82, "R": a new game
    {1, {PgDnScan, true}},    // scan code 81, "Q": quits from the dialog
    {4, {13, false}},         // Enter
}};

struct Rectangle {
  int left, top, right, bottom;
};

// Where clicks land.
constexpr std::array<Weighted<Rectangle>, 17> ClickAreas = {{
    {2, {8, 456, 79, 479}},      // "Credit"
    {12, {80, 456, 159, 479}},   // "Bet 1"
    {12, {160, 456, 239, 479}},  // "Bet 10"
    {12, {240, 456, 319, 479}},  // "Bet 100"
    {16, {320, 456, 399, 479}},  // "Bet Max"
    {8, {400, 456, 479, 479}},   // "Replay"
    {20, {480, 456, 615, 479}},  // "Pull Slot"
    {2, {600, 8, 615, 23}},      // the window's close box
    {1, {208, 272, 295, 295}},   // the quit dialog's "Quit"
    {8, {336, 272, 423, 295}},   // its "Cancel"
    {6, {432, 152, 447, 167}},   // its close box
    {4, {616, 456, 617, 479}},   // right of "Pull Slot", which hits nothing
    {4, {600, 24, 615, 24}},     // just under the close box
    {4, {424, 272, 425, 295}},   // right of "Cancel"
    {4, {0, 0, 7, 7}},           // the top-left text cell, whose click value is 0
    {16, {0, 0, 639, 479}},      // anywhere
    {4, {-40, -40, 679, 519}},   // and a little beyond the screen
}};

}  // namespace

int Draw(Pcg32& rng, int n) {
  return static_cast<int>(rng.Below(static_cast<uint32_t>(n)));
}

void ScriptWriter::Write(int events) {
  const size_t goal = times_.size() + static_cast<size_t>(events);
  while (times_.size() < goal) {
    Gap();
    AnyEvent();
  }
}

// Mostly the quick succession of a player's hands, sometimes a pause long enough for a whole
// pull and its count-up to run, now and then a minute away.
void ScriptWriter::Gap() {
  const int kind = Draw(rng_, 100);
  if (kind < 35) {
    now_ms_ += Draw(rng_, 30);
  } else if (kind < 65) {
    now_ms_ += Between(30, 300);
  } else if (kind < 88) {
    now_ms_ += Between(300, 3000);
  } else if (kind < 97) {
    now_ms_ += Between(3000, 15000);
  } else {
    now_ms_ += Between(15000, 60000);
  }
}

void ScriptWriter::AnyEvent() {
  const int kind = Draw(rng_, 10000);
  if (kind < 4800) {
    AnyKey();
  } else if (kind < 7300) {
    Click();
  } else if (kind < 8000) {
    Drag();
  } else if (kind < 8600) {
    Move();
  } else if (kind < 9100) {
    OtherButtons();
  } else if (kind < 9300) {
    LoseFocus();
  } else if (kind < 9800) {
    Key(static_cast<uint8_t>(Draw(rng_, 256)));
  } else if (kind < 9998) {
    Extended(static_cast<uint8_t>(Draw(rng_, 256)));
  } else {
    host_.CloseRequest(now_ms_);
    Count();
  }
}

void ScriptWriter::AnyKey() {
  const KeyPress& key = Pick(rng_, GameKeys);
  if (key.extended) {
    Extended(key.code);
  } else {
    Key(key.code);
  }
}

// A left click: press and release at one instant, or held a moment in one place.
void ScriptWriter::Click() {
  int x = 0, y = 0;
  PickPoint(x, y);
  Press(x, y, LeftButton);
  if (Draw(rng_, 2) == 0) now_ms_ += Draw(rng_, 400);
  Release(x, y, LeftButton);
}

// The left button held while the pointer wanders over other controls, then let go: by the left
// button, by pressing the right one too, by the window losing focus, or off the screen.
void ScriptWriter::Drag() {
  int x = 0, y = 0;
  PickPoint(x, y);
  Press(x, y, LeftButton);
  for (int moves = Between(1, 4); moves > 0; --moves) {
    now_ms_ += Draw(rng_, 150);
    PickPoint(x, y);
    host_.Move(now_ms_, x, y);
    Count();
  }
  now_ms_ += Draw(rng_, 150);
  const int ending = Draw(rng_, 20);
  if (ending < 12) {
    PickPoint(x, y);
    Release(x, y, LeftButton);
  } else if (ending < 15) {
    Press(x, y, RightButton);
    now_ms_ += Draw(rng_, 100);
    Release(x, y, LeftButton);
    Release(x, y, RightButton);
  } else if (ending < 18) {
    host_.FocusLost(now_ms_);
    Count();
  } else {
    Release(Between(-200, -1), Between(-200, 700), LeftButton);
  }
}

// The right button alone, or both buttons together in either order.
void ScriptWriter::OtherButtons() {
  int x = 0, y = 0;
  PickPoint(x, y);
  const int kind = Draw(rng_, 3);
  const uint16_t first = kind == 1 ? LeftButton : RightButton;
  Press(x, y, first);
  if (kind > 0) Press(x, y, first == LeftButton ? RightButton : LeftButton);
  now_ms_ += Draw(rng_, 200);
  Release(x, y, RightButton);
  if (kind > 0) Release(x, y, LeftButton);
}

void ScriptWriter::LoseFocus() {
  if (Draw(rng_, 2) == 0) {
    int x = 0, y = 0;
    PickPoint(x, y);
    Press(x, y, LeftButton);
    now_ms_ += Draw(rng_, 300);
  }
  host_.FocusLost(now_ms_);
  Count();
}

void ScriptWriter::Move() {
  int x = 0, y = 0;
  PickPoint(x, y);
  host_.Move(now_ms_, x, y);
  Count();
}

void ScriptWriter::Key(uint8_t code) {
  host_.Key(now_ms_, code);
  Count();
}

void ScriptWriter::Extended(uint8_t scan) {
  host_.Extended(now_ms_, scan);
  Count();
}

void ScriptWriter::Press(int x, int y, uint16_t button) {
  host_.Press(now_ms_, x, y, button);
  Count();
}

void ScriptWriter::Release(int x, int y, uint16_t button) {
  host_.Release(now_ms_, x, y, button);
  Count();
}

void ScriptWriter::PickPoint(int& x, int& y) {
  const Rectangle& area = Pick(rng_, ClickAreas);
  x = Between(area.left, area.right);
  y = Between(area.top, area.bottom);
}

std::vector<uint16_t> ForcedSpin(Pcg32& rng) {
  std::vector<uint16_t> values;
  const auto symbol = [&] { return static_cast<uint16_t>(Heart + Draw(rng, 4)); };
  for (int frame = 1; frame < 25; ++frame) {
    for (int reel = 0; reel < 4; ++reel) values.push_back(symbol());
  }
  std::array<uint16_t, 4> last{};
  const uint16_t a = symbol(),
                 b = static_cast<uint16_t>(Heart + (a - Heart + 1 + Draw(rng, 3)) % 4);
  switch (Draw(rng, 6)) {
    case 0:  // four alike
      last = {a, a, a, a};
      break;
    case 1:  // three alike, the odd one anywhere
      last = {a, a, a, a};
      last[static_cast<size_t>(Draw(rng, 4))] = b;
      break;
    case 2:  // a pair on reels 1 and 2
      last = {a, a, b, symbol()};
      break;
    case 3:  // a pair on reels 3 and 4
      last = {symbol(), b, a, a};
      break;
    default:  // whatever comes
      last = {symbol(), symbol(), symbol(), symbol()};
      break;
  }
  values.insert(values.end(), last.begin(), last.end());
  // Random takes each value modulo its range: send the symbols in any multiple of four.
  for (uint16_t& value : values)
    value = static_cast<uint16_t>(value - Heart + 4 * Draw(rng, 16000));
  return values;
}
