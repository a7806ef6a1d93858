#include "platform/sdl/audio_drivers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct DriverCase {
  const char* what;
  bool player_chose;
  SoundServers servers;
  const char* list;  // nullptr: SDL's own order
};

const DriverCase DriverCases[] = {
    {"PipeWire with its pulse server",
     false,
     {true, PulseServer::PipeWire},
     "pipewire,pulseaudio,alsa"},
    {"PipeWire alone", false, {true, PulseServer::None}, "pipewire,pulseaudio,alsa"},
    {"PipeWire beside a PulseAudio of its own", false, {true, PulseServer::Own}, nullptr},
    {"PipeWire and a pulse server that says nothing", false, {true, PulseServer::Unknown}, nullptr},
    {"PulseAudio alone", false, {false, PulseServer::Own}, nullptr},
    {"pipewire-pulse's socket left by a stopped PipeWire",
     false,
     {false, PulseServer::PipeWire},
     nullptr},
    {"no server", false, {false, PulseServer::None}, nullptr},
    {"the player's SDL_AUDIODRIVER beside PipeWire", true, {true, PulseServer::PipeWire}, nullptr},
};

TEST(AudioDrivers, PipeWireFirstOnlyWherePipeWireServesTheSound) {
  for (const DriverCase& c : DriverCases) {
    const AudioDrivers drivers = ChooseAudioDrivers(c.player_chose, c.servers);
    EXPECT_EQ(drivers.list == nullptr ? std::string("SDL's order") : std::string(drivers.list),
              c.list == nullptr ? std::string("SDL's order") : std::string(c.list))
        << c.what;
  }
}

}  // namespace
