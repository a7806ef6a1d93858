// The PC keyboard's codes, which every host hands the game: a key gives nothing, one code, or two
// (0, then its scan code). The codes depend on the shift key held with it, as the PC's keyboard
// gives them; the hosts only say which key it was.
#pragma once

#include <cstdint>

struct KeyCodes {
  enum class Kind {
    Nothing,   // no code of its own (a character key's code comes with its character)
    Plain,     // one code
    Extended,  // 0, then `code` as the scan code
  };
  Kind kind = Kind::Nothing;
  uint8_t code = 0;
  bool operator==(const KeyCodes&) const = default;
};

// The keys whose codes the table holds. Character keys are here only for what Ctrl and Alt make
// of them; typed plainly they give their character, which the desktop's layout decides.
enum class PcKey : uint8_t {
  // clang-format off
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Home, Up, PageUp, Left, Right, End, Down, PageDown, Insert, Delete,
  Enter, Escape, Backspace, Tab,
  Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9, Digit0,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  // clang-format on
};

struct HeldShifts {
  bool shift = false, ctrl = false, alt = false;
};

// What the key gives with these held. Alt wins over Ctrl, Ctrl over Shift; Ctrl and Alt together
// on a character key are AltGr, which types a character instead.
KeyCodes PcCodes(PcKey key, HeldShifts held);

// The keys in order from `first`: F1 + 3 is F4, A + 25 is Z.
PcKey KeyAfter(PcKey first, int steps);
