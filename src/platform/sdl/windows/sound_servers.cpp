#include "platform/sdl/audio_drivers.h"

// Windows has one sound system, and SDL's own order finds it.
SoundServers SoundServersHere() {
  return {};
}
