// The purse: coins in hand, coins bet, the rules that move coins between them, and the readout.
#pragma once

#include <cstdint>

inline constexpr int32_t MaximumBet = 1000;
inline constexpr int32_t StartingCoins = 5000;

// Kind 0 starts a new game; 1, 10, 100 insert that many coins; 1000 inserts up to the maximum;
// any other kind changes nothing and only redraws the readout.
void ChangeBet(int16_t kind);
// The readout "You have <n> in hand." in its colours (shown) or in black (erased).
void ShowPurse(bool shown);
