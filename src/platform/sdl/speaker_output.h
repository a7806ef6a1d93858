// The PC speaker on the desktop's sound device: an SDL audio stream rendered from the tone
// timeline. Without a device the game runs on silent, and one line on the standard error says so.
// A sound server's stream takes the real-time priority the desktop grants and then runs on a short
// buffer; without one it runs on a longer buffer, and one line says it may stutter under load.
#pragma once

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <optional>

#include "platform/realtime/game_clock.h"
#include "platform/speaker/square_wave.h"

struct StreamCut;

class SpeakerOutput {
 public:
  // Changes are stamped on `clock`; its real time paces the stream.
  explicit SpeakerOutput(const GameClock& clock) : clock_(clock) {}
  ~SpeakerOutput();
  SpeakerOutput(const SpeakerOutput&) = delete;
  SpeakerOutput& operator=(const SpeakerOutput&) = delete;

  void Open();
  void Close();
  // Before the game waits for input: once the speaker has been silent a while, the audio thread
  // is held on the device's lock, so an idle game costs nothing (a paused SDL device still wakes
  // for every buffer). Returns -1 when held or absent, else how many milliseconds to ask again in.
  int Rest();
  // After the game may have started a tone: a held audio thread runs again.
  void Wake();
  // Before an exit from wherever the program stands: the audio thread waits out the buffer it is
  // rendering and then renders no more, so the exit handlers free nothing it still reads.
  void StopForExit();
  // Muted, the tones still run their course, unheard.
  void SetMuted(bool muted) { muted_ = muted; }
  bool Muted() const { return muted_; }
  // SDL says a device went away (the sound server stopped): if it is ours, the game goes on silent.
  void Lost(SDL_AudioDeviceID device);

 private:
  // Whether the stream's thread is to take a real-time priority, and has.
  enum class Priority { None, Wanted, Taken };

  static void Render(void* self, Uint8* stream, int length);
  SDL_AudioDeviceID OpenDevice(const StreamCut& cut, SDL_AudioSpec& obtained);
  void Release();
  // Between waits: a device that no longer asks for samples is lost.
  void WatchRenders(std::chrono::steady_clock::time_point now);

  const GameClock& clock_;
  SDL_AudioDeviceID device_ = 0;
  bool held_ = false;
  std::optional<SpeakerStream> stream_;
  std::atomic<bool> muted_ = false;
  std::atomic<Priority> priority_ = Priority::None;
  std::atomic<bool> refused_ = false;  // the stream's thread asked for a priority and had none
  std::atomic<bool> resting_ = false;  // the stream said so after its last render
  std::atomic<unsigned> renders_ = 0;
  unsigned last_renders_ = 0;
  std::chrono::steady_clock::time_point last_render_at_;
  std::chrono::steady_clock::time_point last_watch_at_;
};
