#include "platform/sdl/speaker_output.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <thread>

#include "platform/host/host.h"
#include "platform/program_name.h"
#include "platform/sdl/quiet_stderr.h"
#include "platform/sdl/realtime_priority.h"

// How the stream is cut: its buffer, the margin by which the game stamps a change before the
// buffer that sounds it is due, and how much a PulseAudio server keeps queued (SDL asks it for no
// more than one buffer, so that its queue runs dry before each refill; the environment's own
// PULSE_LATENCY_MSEC still wins).
struct StreamCut {
  Uint16 buffer_samples;
  int64_t margin_us;
  const char* pulse_latency_ms;
};

namespace {

constexpr int PreferredRate = 48000;

// SDL's disk and dummy writers pace themselves in whole milliseconds: 10 ms exactly keeps them to
// real time instead of running ahead of it.
constexpr StreamCut SelfPaced = {480, 25000, nullptr};
// A thread on a real-time priority keeps the turn of a short period on a busy machine: 512
// samples set PipeWire's graph going at 10.7 ms (at 5.3 ms one period in a few was still missed
// on two busy cores of a shared virtual machine), and the margin covers how early in its period
// the server may ask (the stream re-anchors when it asks more than 5 ms early).
constexpr StreamCut RealtimePipeWire = {512, 6000, nullptr};
// One on an ordinary priority misses such a period under load, and the server then plays a period
// of silence into a tone: a period as long as PipeWire's default quantum, and margins to match.
// A PulseAudio server keeps to it whatever the priority: pipewire-pulse moves a client's data into
// its graph on an ordinary thread, and with 20 ms queued that thread, on a busy machine, left its
// own stream short by a period now and then.
constexpr StreamCut OrdinaryServer = {1024, 25000, "100"};

bool SelfPacedDriver(std::string_view driver) {
  return driver == "disk" || driver == "dummy";
}

// Once a run, and only for a sound server's stream.
void SayNoPriority() {
  static bool said = false;
  if (said) return;
  said = true;
  TellUser(
      "sound may stutter under load: no real-time priority for its thread "
      "(the desktop's RealtimeKit does not answer and RLIMIT_RTPRIO allows none)");
}

constexpr int RestRetryMs = 250;
// How long Close waits for an audio thread held on the lock to get through it.
constexpr auto ReleaseWait = std::chrono::milliseconds(500);
// A device that has asked for no samples this long, many buffers, is gone (PipeWire's
// driver says nothing when its server stops).
constexpr auto StallLimit = std::chrono::seconds(2);
// The game looks at its device between waits, far more often than this; a longer gap means the
// whole program was held up (stopped, as by Ctrl+Z), the audio thread with it.
constexpr auto HeldUpLimit = std::chrono::seconds(1);

}  // namespace

SpeakerOutput::~SpeakerOutput() {
  Close();
}

void SpeakerOutput::Open() {
  if (device_ != 0) return;
  SDL_AudioSpec obtained{};
  const StreamCut* cut = &SelfPaced;
  std::string error;
  {
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error = SDL_GetError();
    } else {
      const std::string_view driver = SDL_GetCurrentAudioDriver();
      if (!SelfPacedDriver(driver)) {
        priority_ = RealtimePriorityToBeHad() ? Priority::Wanted : Priority::None;
        const bool short_cut = priority_ == Priority::Wanted && driver == "pipewire";
        cut = short_cut ? &RealtimePipeWire : &OrdinaryServer;
      }
      device_ = OpenDevice(*cut, obtained);
      if (device_ == 0) error = SDL_GetError();
    }
  }
  if (device_ == 0) {
    TellUser("no sound: " + error);
    return;
  }
  if (cut == &OrdinaryServer && priority_ == Priority::None) SayNoPriority();
  const int64_t buffer_us = int64_t{obtained.samples} * 1000000 / obtained.freq;
  stream_.emplace(obtained.freq, buffer_us + cut->margin_us);
  last_render_at_ = std::chrono::steady_clock::now();
  SDL_PauseAudioDevice(device_, 0);
}

// With the audio subsystem started; closes it again when no device opens.
SDL_AudioDeviceID SpeakerOutput::OpenDevice(const StreamCut& cut, SDL_AudioSpec& obtained) {
  if (cut.pulse_latency_ms != nullptr) SDL_setenv("PULSE_LATENCY_MSEC", cut.pulse_latency_ms, 0);
  SDL_AudioSpec wanted{};
  wanted.freq = PreferredRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = cut.buffer_samples;
  wanted.callback = &SpeakerOutput::Render;
  wanted.userdata = this;
  // The buffer size stays ours (SDL re-blocks for the device): letting SDL change it hands the
  // dummy driver's callback more bytes than its buffer holds.
  const SDL_AudioDeviceID device =
      SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return device;
}

void SpeakerOutput::Close() {
  if (device_ == 0) return;
  if (held_) Release();
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  device_ = 0;
  held_ = false;
  priority_ = Priority::None;
  stream_.reset();
}

int SpeakerOutput::Rest() {
  if (device_ == 0 || held_) return -1;
  // While it sounds, the lock is left alone: the stream's thread, on a real-time priority, would
  // wait for it behind this ordinary one, and a busy machine can keep that from it for a period.
  if (!resting_) return RestRetryMs;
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
  TellUser("sound lost: the sound device went away; playing on silent");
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
  if (refused_.exchange(false)) SayNoPriority();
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
  if (output.priority_ == Priority::Wanted) {
    output.priority_ = TakeRealtimePriority() ? Priority::Taken : Priority::None;
    output.refused_ = output.priority_ == Priority::None;
  }
  ++output.renders_;
  const std::span<int16_t> samples(reinterpret_cast<int16_t*>(stream),
                                   static_cast<std::size_t>(length) / sizeof(int16_t));
  output.stream_->Fill(Speaker(), output.clock_.RealUs(), samples);
  output.resting_ = output.stream_->Resting();
  if (output.muted_) std::fill(samples.begin(), samples.end(), int16_t{0});
}
