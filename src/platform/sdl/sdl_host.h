// The desktop host: the game in an SDL window, in real time (RealtimeHost): SDL's events in, its
// window's pictures and its audio device's tones out; while the game polls and nothing changes,
// the host sleeps until the desktop's next event. It also shows recordings (RealtimeHost::Play).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/realtime/realtime_host.h"
#include "platform/sdl/game_controllers.h"
#include "platform/sdl/game_window.h"
#include "platform/sdl/quit_signals.h"
#include "platform/sdl/speaker_output.h"
#include "platform/sdl/voice.h"
#include "platform/sdl/window_settings.h"

class SdlHost : public RealtimeHost {
 public:
  SdlHost();
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  bool CanOpenScreen(std::string& why) override;
  bool OpenScreen(std::string& why) override;
  void CloseScreen() override;
  void ReportNoScreen(std::string_view why) override;
  void ConsoleWrite(std::string_view text) override;
  void ConsoleReadLine() override;

  // How the window opens, whether the sound starts off and the voice on; with `say_scale`, a scale too large
  // for the desktop is said when the window opens.
  void StartWith(const WindowSettings& settings, bool say_scale);
  // Whether the window was ever opened.
  bool WindowOpened() const { return window_opened_; }
  // Where the window is kept (empty: nowhere), and keeping it there once the window has opened:
  // at the end, and on the way out when the display is lost. A failure is said.
  void KeepSettingsIn(std::filesystem::path file) { settings_file_ = std::move(file); }
  void KeepSettings();

 private:
  // Sleeps in SDL until the desktop's next event.
  void WaitForEvent(int timeout_ms) override;
  bool TakeEvents() override;
  void Nap(int64_t us) override;
  PictureTiming Picture() const override { return window_.Timing(); }
  void Present(int64_t now_us) override { window_.Present(now_us); }
  void WakeSpeaker() override { speaker_.Wake(); }
  int SpeakerRestMs() override { return speaker_.Rest(); }

  bool TakeEvent(const SDL_Event& event);
  bool TakeWindowEvent(const SDL_WindowEvent& event);
  bool TakePlaybackEvent(const SDL_Event& event);
  bool TakeKeyDown(const SDL_KeyboardEvent& event);
  // The desktop's own keys: PrintScreen, full screen, mute, speech. True when the key was one of
  // them.
  bool TakeDesktopKey(const SDL_KeyboardEvent& event);
  bool TakeText(const char* text);
  bool TakeButton(const SDL_MouseButtonEvent& event);
  bool StartVideo(std::string& why);
  // How the player left the window (as it is while it is open).
  WindowSettings LeftSettings() const;

  QuitSignals quit_signals_;  // first: SDL's threads must inherit the blocked signals
  GameWindow window_;
  SpeakerOutput speaker_;
  GameControllers controllers_;
  Voice voice_;
  bool video_started_ = false;
  bool window_opened_ = false;
  int said_scale_ = 0;  // the scale the command line asked for
  std::filesystem::path settings_file_;
  bool drop_text_ = false;  // the key just pressed gave its codes; its text would repeat them
};
