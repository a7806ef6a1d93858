#include "state/game_state.h"

int32_t CoinsInHand = 0;
int32_t CoinsInserted = 0;
std::array<uint16_t, 4> Reels = {Spade, Spade, Spade, Spade};
uint8_t Command = NoCommand;
bool QuitRequested = false;
