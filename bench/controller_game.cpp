// The game on the desktop host with a game controller plugged in (SDL's virtual one), for the
// idle figures of bench/run: a controller in must cost an idle game nothing.
#include <SDL.h>

#include <cstdio>

#include "game/command_loop.h"
#include "platform/sdl/sdl_host.h"

namespace {

class ControllerHost : public SdlHost {
 public:
  bool OpenScreen(std::string& why) override {
    if (!SdlHost::OpenScreen(why)) return false;
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    if (SDL_JoystickAttachVirtualEx(&desc) < 0) {
      why = SDL_GetError();
      return false;
    }
    return true;
  }
};

}  // namespace

int main() {
  ControllerHost host;
  SetHost(&host);
  return RunGame();
}
