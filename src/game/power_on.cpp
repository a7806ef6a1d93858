/*
 * Calls each module's own reset in turn, platform first, keeping no state itself.
 */
#include "game/power_on.h"

#include "mouse/mouse_calls.h"
#include "platform/platform.h"
#include "screens/wait_and_wipe.h"
#include "state/game_state.h"

void PowerOn() {
  ResetPlatform();
  ResetMouseCalls();
  ResetClickBaseline();
  ResetGameState();
}
