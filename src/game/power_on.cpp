#include "game/power_on.h"

#include "platform/platform.h"
#include "state/game_state.h"

void PowerOn() {
  PowerOnMachine();
  ResetGameState();
}
