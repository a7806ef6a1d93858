// Windows forms of what the game asks of an X display and a Wayland compositor: Windows keeps
// its display for the session, always manages and frames its windows, and SDL reports the frame
// of a window before it is shown.
#include "platform/sdl/wayland_display.h"
#include "platform/sdl/x11_display.h"

void OnDisplayLost(void (* /*before_exit*/)(void* context), void* /*context*/) {}

bool BareXServer(SDL_Window* /*window*/) {
  return false;
}

void RequestFrameExtents(SDL_Window* /*window*/) {}

bool XServerAnswers() {
  return false;
}

bool ReachesWayland(std::string_view /*drivers*/, bool (* /*x_answers*/)()) {
  return false;
}

std::string SeatlessCompositor() {
  return {};
}
