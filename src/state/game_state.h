// The game's global state. It belongs to the game; the display routines read it and the pointer
// routines write Command.
#pragma once

#include <array>
#include <cstdint>

// Reel symbols: each code is also the DefaultFont character that shows the suit.
inline constexpr uint16_t Heart = 3;
inline constexpr uint16_t Diamond = 4;
inline constexpr uint16_t Club = 5;
inline constexpr uint16_t Spade = 6;

extern int32_t CoinsInHand;
extern int32_t CoinsInserted;  // the bet, at most 1000
extern std::array<uint16_t, 4> Reels;  // reel 1 to 4, left to right
extern uint8_t Command;  // the pending command code, 1 when none
extern bool QuitRequested;

inline constexpr uint8_t NoCommand = 1;
