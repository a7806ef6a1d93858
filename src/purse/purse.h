// The purse: coins in hand, coins bet, the rules that move coins between them, and the readout.
#pragma once

#include <cstdint>
#include <string>

inline constexpr int32_t MaximumBet = 1000;
inline constexpr int32_t StartingCoins = 5000;

// The kinds of ChangeBet besides 1, 10 and 100, which insert that many coins.
inline constexpr int16_t StartNewGame = 0;       // StartingCoins in hand, nothing bet, no tone
inline constexpr int16_t BetUpToMaximum = 1000;  // fills the bet up to MaximumBet
// A kind the rules do not know: nothing changes, the readout is drawn again, and the chirp of an
// accepted bet sounds.
inline constexpr int16_t RedrawPurseOnly = 2;

void ChangeBet(int16_t kind);
// The readout "You have <n> in hand." in its colours (shown) or in black (erased).
void ShowPurse(bool shown);

// The readout's words, told as a status once the purse has settled.
void TellPurse();

// A count as plain digits, no leading spaces or zeros.
std::string DecimalText(int32_t n);
// The width of the readout's number for `coins`: 8 pixels a character.
int PurseNumberWidth(int32_t coins);
// Pieces of the readout, drawn in the drawing colour that is set: the number of CoinsInHand, and
// "in hand." one empty cell after a number `number_width` pixels wide.
void DrawPurseNumber();
void DrawInHandLabel(int number_width);
