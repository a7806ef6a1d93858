// What the title box and the farewell screen share: the key-or-click wait and the line wipe.
#pragma once

#include <cstdint>

// The passes of a key-or-click wait, once ClickBaseline ("state/game_state.h") is taken: 2 for a left click, otherwise the
// code of the key read; a key read in the same pass as a click wins. Key code 1 does not end it.
uint8_t AwaitKeyOrClick();

// The rows of a box wipe in their order: 150, 152, ..., 300 down, then 299, 297, ..., 151 up.
template <typename Step>
void ForEachWipeRow(Step step) {
  for (int y = 150; y <= 300; y += 2) step(y);
  for (int y = 299; y >= 151; y -= 2) step(y);
}

// Wipes the box to black a row at a time, from x `left` to 450, 10 ms after each row.
void WipeBoxBlack(int left);
