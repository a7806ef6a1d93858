// The desktop host: the game in an SDL window, in real time, on the platform's game clock; while
// the game polls and nothing changes, the host sleeps until the desktop's next event.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/host/game_clock.h"
#include "platform/host/host.h"
#include "platform/playback/input_timeline.h"
#include "platform/sdl/game_controllers.h"
#include "platform/sdl/game_window.h"
#include "platform/sdl/quit_signals.h"
#include "platform/sdl/speaker_output.h"
#include "platform/sdl/window_settings.h"

class SdlHost : public Host {
 public:
  // Never: a poll that finds nothing returns at once, as a naive poll loop would (the benchmarks
  // set their idle figures against it).
  enum class IdleWait { ForNextEvent, Never };

  explicit SdlHost(IdleWait idle_wait = IdleWait::ForNextEvent);
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  int64_t Clock() override;
  void Delay(uint16_t ms) override;
  void Pump(bool idle) override;
  uint32_t TimeOfDaySeed() override;
  bool CanOpenScreen(std::string& why) override;
  bool OpenScreen(std::string& why) override;
  void CloseScreen() override;
  void ReportNoScreen(std::string_view why) override;
  void ConsoleWrite(std::string_view text) override;
  void ConsoleReadLine() override;

  // How the window opens and whether the sound starts off; with `say_scale`, a scale too large
  // for the desktop is said when the window opens.
  void StartWith(const WindowSettings& settings, bool say_scale);
  // Whether the window was ever opened, and how the player left it (as it is while it is open).
  bool WindowOpened() const { return window_opened_; }
  WindowSettings LeftSettings() const;

  // Shows a recording instead of taking the player's input (which it ignores, but for the close
  // button and Esc that end it). The timeline lives as long as the host.
  void Play(InputTimeline& recording) { playback_ = &recording; }

 private:
  void WaitUntil(int64_t deadline_us);
  // Takes every pending desktop event; true when any of them was input for the game.
  bool TakeEvents();
  bool TakeEvent(const SDL_Event& event);
  bool TakeWindowEvent(const SDL_WindowEvent& event);
  bool TakePlaybackEvent(const SDL_Event& event);
  void PumpPlayback(bool idle);
  bool TakeKeyDown(const SDL_KeyboardEvent& event);
  // The desktop's own keys: PrintScreen, full screen, mute. True when the key was one of them.
  bool TakeDesktopKey(const SDL_KeyboardEvent& event);
  bool TakeText(const char* text);
  bool TakeButton(const SDL_MouseButtonEvent& event);
  // How long an idle wait may last: until the next picture is due or the speaker can rest, or
  // for ever when neither is waited for.
  int IdleTimeoutMs();
  bool StartVideo(std::string& why);

  QuitSignals quit_signals_;  // first: SDL's threads must inherit the blocked signals
  GameClock clock_;
  GameWindow window_;
  SpeakerOutput speaker_;
  GameControllers controllers_;
  bool video_started_ = false;
  bool window_opened_ = false;
  int said_scale_ = 0;  // the scale the command line asked for
  bool drop_text_ = false;  // the key just pressed gave its codes; its text would repeat them
  IdleWait idle_wait_;
  InputTimeline* playback_ = nullptr;
  int64_t play_us_ = 0;  // the game clock while a recording is shown
};
