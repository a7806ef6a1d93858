// The game on a desktop host that never waits for the desktop's next event: the poll loop that
// the idle figures of bench/run are set against.
#include "game/command_loop.h"
#include "platform/sdl/sdl_host.h"

int main() {
  SdlHost host(SdlHost::IdleWait::Never);
  SetHost(&host);
  return RunGame();
}
