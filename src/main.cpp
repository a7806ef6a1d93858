// The program: the game on the desktop host.
#include "game/command_loop.h"
#include "platform/host.h"
#include "platform/sdl/sdl_host.h"
#include "platform/sdl/standard_descriptors.h"

int main() {
  OpenStandardDescriptors();
  SdlHost host;
  SetHost(&host);
  return RunGame();
}
