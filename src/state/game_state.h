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
extern int32_t CoinsInserted;          // the bet, at most 1000
extern std::array<uint16_t, 4> Reels;  // reel 1 to 4, left to right
extern uint8_t Command;                // the pending command code, NoCommand when none
extern bool QuitRequested;

// The command codes. A key (after UpCase) and a click on the control that does the same thing give
// the same code.
inline constexpr uint8_t NoCommand = 1;
inline constexpr uint8_t EscCode = 27;  // the Esc key, or a close box
inline constexpr uint8_t CreditCode = ';';
inline constexpr uint8_t Bet1Code = '1';
inline constexpr uint8_t Bet10Code = '2';
inline constexpr uint8_t Bet100Code = '3';
inline constexpr uint8_t BetMaxCode = '4';
inline constexpr uint8_t ReplayCode = 'R';
inline constexpr uint8_t PullCode = ' ';

// The pointer's words, shared by the button bar's poll and the quit dialog's: the registers of the
// last mouse call, and the character cell of the pointer they give.
struct MouseRegisters {
  uint16_t function, buttons, x, y;
};
extern MouseRegisters PointerRegs;
extern uint16_t PointerCol;
extern uint16_t PointerRow;

// Every variable above as the program loads it.
void ResetGameState();
