#include "platform/sdl/speaker_output.h"

#include <cstdio>
#include <span>
#include <string>

#include "platform/platform.h"
#include "platform/sdl/quiet_stderr.h"

namespace {

constexpr int PreferredRate = 48000;
// 10 ms exactly: a device that paces itself in whole milliseconds (SDL's disk writer) then keeps
// to real time instead of running ahead of it.
constexpr int PreferredBufferSamples = 480;
// Beyond one buffer, the margin by which the game stamps a change before its samples are due.
constexpr int64_t MarginUs = 25000;
constexpr int RestRetryMs = 250;

}  // namespace

SpeakerOutput::~SpeakerOutput() {
  Close();
}

void SpeakerOutput::Open() {
  if (device_ != 0) return;
  SDL_AudioSpec wanted{};
  wanted.freq = PreferredRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = PreferredBufferSamples;
  wanted.callback = &SpeakerOutput::Render;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  std::string error;
  {
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error = SDL_GetError();
    } else {
      // The buffer size stays ours (SDL re-blocks for the device): letting SDL change it hands
      // the dummy driver's callback more bytes than its buffer holds.
      device_ =
          SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
      if (device_ == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
      }
    }
  }
  if (device_ == 0) {
    std::fprintf(stderr, "corvane: no sound: %s\n", error.c_str());
    return;
  }
  const int64_t buffer_us = int64_t{obtained.samples} * 1000000 / obtained.freq;
  stream_.emplace(obtained.freq, buffer_us + MarginUs);
  SDL_PauseAudioDevice(device_, 0);
}

void SpeakerOutput::Close() {
  if (device_ == 0) return;
  if (held_) SDL_UnlockAudioDevice(device_);
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  device_ = 0;
  held_ = false;
  stream_.reset();
}

int SpeakerOutput::Rest() {
  if (device_ == 0 || held_) return -1;
  SDL_LockAudioDevice(device_);
  stream_->Absorb(Speaker());  // a tone stamped but not yet rendered keeps the device going
  if (!stream_->Resting()) {
    SDL_UnlockAudioDevice(device_);
    return RestRetryMs;
  }
  held_ = true;
  return -1;
}

void SpeakerOutput::Wake() {
  if (!held_ || Speaker().Current() == 0) return;
  SDL_UnlockAudioDevice(device_);
  held_ = false;
}

void SpeakerOutput::StopForExit() {
  if (device_ == 0 || held_) return;
  SDL_LockAudioDevice(device_);
  held_ = true;
}

// On SDL's audio thread.
void SpeakerOutput::Render(void* self, Uint8* stream, int length) {
  auto& output = *static_cast<SpeakerOutput*>(self);
  const std::span<int16_t> samples(reinterpret_cast<int16_t*>(stream),
                                   static_cast<std::size_t>(length) / sizeof(int16_t));
  output.stream_->Fill(Speaker(), output.clock_.RealUs(), samples);
}
