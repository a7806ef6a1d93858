// The game on a desktop host that never waits for the desktop's next event: the poll loop that
// the idle figures of bench/run are set against.
#include "game/command_loop.h"
#include "platform/sdl/sdl_host.h"

namespace {

// An idle wait returns at once, as a naive poll loop's would.
class PollLoopHost : public SdlHost {
 protected:
  void WaitForEvent(int) override {}
};

}  // namespace

int main() {
  PollLoopHost host;
  SetHost(&host);
  return RunGame();
}
