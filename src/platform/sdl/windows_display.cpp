// Windows forms of what the game asks of an X display and a Wayland compositor: Windows keeps
// its display for the session, always manages and frames its windows, and SDL reports the frame
// of a window before it is shown.
#include "platform/sdl/wayland_display.h"
#include "platform/sdl/x11_display.h"

void OnDisplayLost(void (* /*before_exit*/)(void* context), void* /*context*/) {}

bool BareXServer(SDL_Window* /*window*/) {
  return false;
}

// Not on X: the depth says nothing, and SDL's own reason stands.
int ScreenDepth(SDL_Window* /*window*/) {
  return 0;
}

void RequestFrameExtents(SDL_Window* /*window*/) {}

bool XServerAnswers() {
  return false;
}

void ReleaseXServer() {}

bool ReachesWayland(std::string_view /*drivers*/, bool (* /*x_answers*/)()) {
  return false;
}

std::string SeatlessCompositor() {
  return {};
}
