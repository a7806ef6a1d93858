// Preloaded into the game, its wait for the desktop's next event returns at once, as a naive poll
// loop's would: the loop the idle figures of bench/run are set against, in the same program.
#include <SDL.h>

extern "C" int SDL_WaitEventTimeout(SDL_Event* event, int /*timeout_ms*/) {
  return SDL_PollEvent(event);
}
