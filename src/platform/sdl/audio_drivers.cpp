#include "platform/sdl/audio_drivers.h"

namespace {

// Should it fail to start, the drivers after it are tried; a PipeWire that opens no device hands
// over to SDL's own order (SpeakerOutput does that).
constexpr const char* PipeWireFirst = "pipewire,pulseaudio,alsa";

}  // namespace

AudioDrivers ChooseAudioDrivers(bool player_chose, const SoundServers& servers) {
  if (player_chose) return {nullptr, "SDL_AUDIODRIVER is set: the player's choice"};
  if (!servers.pipewire) return {nullptr, "no PipeWire server answers: SDL's own order"};
  switch (servers.pulse) {
    case PulseServer::PipeWire:
      return {PipeWireFirst, "PipeWire serves the sound and answers PulseAudio clients too"};
    case PulseServer::None:
      return {PipeWireFirst, "PipeWire serves the sound and no PulseAudio server answers"};
    case PulseServer::Own:
      return {nullptr, "a PulseAudio server of its own serves the sound: SDL's own order"};
    case PulseServer::Unknown:
      break;
  }
  return {nullptr, "the PulseAudio server did not say whose it is: SDL's own order"};
}
