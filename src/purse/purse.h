// The purse: coins in hand, coins bet, the rules that move coins between them, and the readout.
#pragma once

#include <cstdint>
#include <string>

inline constexpr int32_t MaximumBet = 1000;
inline constexpr int32_t StartingCoins = 5000;

// Kind 0 starts a new game; 1, 10, 100 insert that many coins; 1000 inserts up to the maximum;
// any other kind changes nothing and only redraws the readout.
void ChangeBet(int16_t kind);
// The readout "You have <n> in hand." in its colours (shown) or in black (erased).
void ShowPurse(bool shown);

// A count as plain digits, no leading spaces or zeros.
std::string DecimalText(int32_t n);
// The width of the readout's number for `coins`: 8 pixels a character.
int PurseNumberWidth(int32_t coins);
// Pieces of the readout, drawn in the drawing colour that is set: the number of CoinsInHand, and
// "in hand." one empty cell after a number `number_width` pixels wide.
void DrawPurseNumber();
void DrawInHandLabel(int number_width);
