#include "platform/sdl/speaker_output.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <thread>

#include "platform/platform.h"
#include "platform/sdl/quiet_stderr.h"

namespace {

constexpr int PreferredRate = 48000;
// SDL's disk and dummy writers pace themselves in whole milliseconds: 10 ms exactly keeps them to
// real time instead of running ahead of it.
constexpr Uint16 SelfPacedBufferSamples = 480;
// A sound server's own period (PipeWire's default quantum, 21 ms). A smaller buffer would drive
// the server's whole graph at a period of its own, 5 ms for 480 samples, and SDL's audio thread,
// which has no real-time priority, misses such a period on a busy machine: the server then plays
// a period of silence into a tone, or through its PulseAudio server drops one.
constexpr Uint16 ServerBufferSamples = 1024;
// SDL asks PulseAudio to keep no more than one buffer queued, so the server's queue runs dry
// before each refill; this much keeps a refill in time (the environment's own value still wins).
constexpr const char* PulseLatencyMs = "100";
// Beyond one buffer, the margin by which the game stamps a change before its samples are due.
constexpr int64_t MarginUs = 25000;
constexpr int RestRetryMs = 250;
// How long Close waits for an audio thread held on the lock to get through it.
constexpr auto ReleaseWait = std::chrono::milliseconds(500);
// A device that has asked for no samples this long, many buffers, is gone (PipeWire's
// driver says nothing when its server stops).
constexpr auto StallLimit = std::chrono::seconds(2);
// The game looks at its device between waits, far more often than this; a longer gap means the
// whole program was held up (stopped, as by Ctrl+Z), the audio thread with it.
constexpr auto HeldUpLimit = std::chrono::seconds(1);

Uint16 BufferSamples(std::string_view driver) {
  return driver == "disk" || driver == "dummy" ? SelfPacedBufferSamples : ServerBufferSamples;
}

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
  wanted.callback = &SpeakerOutput::Render;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  std::string error;
  {
    QuietStderr quiet;
    SDL_setenv("PULSE_LATENCY_MSEC", PulseLatencyMs, 0);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error = SDL_GetError();
    } else {
      wanted.samples = BufferSamples(SDL_GetCurrentAudioDriver());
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
  last_render_at_ = std::chrono::steady_clock::now();
  SDL_PauseAudioDevice(device_, 0);
}

void SpeakerOutput::Close() {
  if (device_ == 0) return;
  if (held_) Release();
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

// SDL frees the lock when it closes the device, and PipeWire's own audio thread, waiting on it,
// would then wait for ever: the held thread renders once more, and no later one takes the lock.
void SpeakerOutput::Release() {
  const unsigned before = renders_.load();
  SDL_UnlockAudioDevice(device_);
  held_ = false;
  const auto deadline = std::chrono::steady_clock::now() + ReleaseWait;
  while (renders_.load() == before && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_PLAYING &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  SDL_PauseAudioDevice(device_, 1);
}

void SpeakerOutput::Lost(SDL_AudioDeviceID device) {
  if (device == 0 || device != device_) return;
  std::fprintf(stderr, "corvane: sound lost: the sound device went away; playing on silent\n");
  Close();
}

void SpeakerOutput::Wake() {
  const auto now = std::chrono::steady_clock::now();
  if (!held_) {
    WatchRenders(now);
    return;
  }
  if (Speaker().Current() == 0) return;
  SDL_UnlockAudioDevice(device_);
  held_ = false;
  last_render_at_ = now;
}

void SpeakerOutput::WatchRenders(std::chrono::steady_clock::time_point now) {
  const unsigned renders = renders_.load();
  const bool held_up = now - last_watch_at_ > HeldUpLimit;
  last_watch_at_ = now;
  if (renders != last_renders_ || held_up) {
    last_renders_ = renders;
    last_render_at_ = now;
  } else if (now - last_render_at_ > StallLimit) {
    Lost(device_);
  }
}

void SpeakerOutput::StopForExit() {
  if (device_ == 0 || held_) return;
  SDL_LockAudioDevice(device_);
  held_ = true;
}

// On SDL's audio thread.
void SpeakerOutput::Render(void* self, Uint8* stream, int length) {
  auto& output = *static_cast<SpeakerOutput*>(self);
  ++output.renders_;
  const std::span<int16_t> samples(reinterpret_cast<int16_t*>(stream),
                                   static_cast<std::size_t>(length) / sizeof(int16_t));
  output.stream_->Fill(Speaker(), output.clock_.RealUs(), samples);
  if (output.muted_) std::fill(samples.begin(), samples.end(), int16_t{0});
}
