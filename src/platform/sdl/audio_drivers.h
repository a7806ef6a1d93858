// Which of SDL's audio drivers the game asks for. SDL 2.26 tries pulseaudio before pipewire, so
// where PipeWire serves the sound and its pipewire-pulse answers PulseAudio clients, the game
// would reach PipeWire the long way round: a key's chirp came 130 ms after the key that way and
// 30 ms through SDL's own pipewire driver. There the game asks for pipewire first; everywhere
// else, and whenever the player set SDL_AUDIODRIVER, SDL's own order stands.
#pragma once

#include <string_view>

// Who answers a PulseAudio client.
enum class PulseServer {
  None,      // nobody: no socket, or nothing listening on it
  PipeWire,  // PipeWire's pulse server
  Own,       // a PulseAudio server of its own
  Unknown,   // a server that did not say who it is in time
};

struct SoundServers {
  bool pipewire = false;  // a PipeWire server answers on its socket
  PulseServer pulse = PulseServer::None;
};

struct AudioDrivers {
  const char* list;  // for SDL's driver hint, tried in order; nullptr leaves SDL's own order
  std::string_view reason;
};

// The drivers for what answers: `player_chose` when SDL_AUDIODRIVER is set.
AudioDrivers ChooseAudioDrivers(bool player_chose, const SoundServers& servers);

// What answers here: PipeWire on $PIPEWIRE_REMOTE (else pipewire-0) in its runtime folder, and
// the PulseAudio server a client would reach, asked its name. Waits a fifth of a second at most.
SoundServers SoundServersHere();
