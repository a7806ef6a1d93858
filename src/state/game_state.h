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

// Every variable of the game, as the program loads it.
struct GameState {
  int32_t coins_in_hand = 0;
  int32_t coins_inserted = 0;
  std::array<uint16_t, 4> reels = {Spade, Spade, Spade, Spade};
  uint8_t command = NoCommand;
  bool quit_requested = false;
  MouseRegisters pointer_regs = {};
  uint16_t pointer_col = 0;
  uint16_t pointer_row = 0;
  // The mouse calls' own four words for ShowPointer, HidePointer and ReadClick; between calls they
  // keep whatever the driver left in them.
  MouseRegisters call_words = {};
  // Written by each key-or-click wait when it starts: the ReadClick value that no click gives.
  uint16_t click_baseline = 0;
};

// The one game state, and its variables by the names the game's code uses.
GameState& Game();
extern int32_t& CoinsInHand;
extern int32_t& CoinsInserted;          // the bet, at most 1000
extern std::array<uint16_t, 4>& Reels;  // reel 1 to 4, left to right
extern uint8_t& Command;                // the pending command code, NoCommand when none
extern bool& QuitRequested;
extern MouseRegisters& PointerRegs;
extern uint16_t& PointerCol;
extern uint16_t& PointerRow;
extern uint16_t& ClickBaseline;

// The game's variables as the program loads them: a new GameState.
void ResetGameState();
