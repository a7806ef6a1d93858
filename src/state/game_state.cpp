#include "state/game_state.h"

int32_t CoinsInHand;
int32_t CoinsInserted;
std::array<uint16_t, 4> Reels;
uint8_t Command;
bool QuitRequested;
MouseRegisters PointerRegs;
uint16_t PointerCol;
uint16_t PointerRow;

void ResetGameState() {
  CoinsInHand = 0;
  CoinsInserted = 0;
  Reels = {Spade, Spade, Spade, Spade};
  Command = NoCommand;
  QuitRequested = false;
  PointerRegs = {};
  PointerCol = 0;
  PointerRow = 0;
}

namespace {

// The program loads with the variables as ResetGameState leaves them.
[[maybe_unused]] const bool loaded = (ResetGameState(), true);

}  // namespace
