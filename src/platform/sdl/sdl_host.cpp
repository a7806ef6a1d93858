#include "platform/sdl/sdl_host.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/console.h"
#include "platform/host/host.h"
#include "platform/input/input_event.h"
#include "platform/program_name.h"
#include "platform/sdl/failure_report.h"
#include "platform/sdl/key_map.h"
#include "platform/sdl/nap.h"
#include "platform/sdl/quiet_stderr.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/wayland_display.h"
#include "platform/sdl/x11_display.h"
#include "platform/told.h"

namespace {

int64_t SteadyUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::string_view Environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string_view() : std::string_view(value);
}

// Without a display SDL quietly settles for a window nobody can see.
bool InvisibleDriver(std::string_view driver) {
  return driver == "offscreen" || driver == "dummy";
}

std::string NoDisplayReason() {
  const std::string_view x11 = Environment("DISPLAY");
  const std::string_view wayland = Environment("WAYLAND_DISPLAY");
  if (x11.empty() && wayland.empty()) return "no display (DISPLAY is not set)";
  const std::string tried =
      !x11.empty() ? "DISPLAY " + std::string(x11) : "WAYLAND_DISPLAY " + std::string(wayland);
  return "no display (cannot reach " + tried + ")";
}

// An X server that answers, passed over all the same (it was starting afresh as SDL looked):
// asked for by name, or SDL's own reason why not.
bool StartX11(std::string& why) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  if (!started) {
    why = "the X display " + std::string(Environment("DISPLAY")) +
          " answers, but SDL cannot use it (" + SDL_GetError() + ")";
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);
  return started;
}

}  // namespace

SdlHost::SdlHost() : RealtimeHost(&SteadyUs, GameClock::DesktopNaps), speaker_(clock_) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // QuitSignals takes SIGINT and SIGTERM
  SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "1");  // a release outside the window still arrives
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // A 640 x 480 picture scaled by whole pixels needs no GPU: SDL's own renderer blits it to the
  // window directly, and the game stays under 20 MB instead of the 110 MB that a software GL
  // stack takes. The environment's SDL_RENDER_DRIVER still wins.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  OnDisplayLost(
      [](void* context) {
        auto* host = static_cast<SdlHost*>(context);
        host->speaker_.StopForExit();
        host->KeepSettings();
      },
      this);
}

SdlHost::~SdlHost() {
  CloseScreen();
  SDL_Quit();
}

void SdlHost::Nap(int64_t us) {
  ::Nap(us);
}

void SdlHost::WaitForEvent(int timeout_ms) {
  if (!quit_signals_.Watched()) {
    const int most = QuitSignals::WithoutWatcherMs;
    timeout_ms = timeout_ms < 0 ? most : std::min(timeout_ms, most);
  }
  SDL_WaitEventTimeout(nullptr, timeout_ms);
}

bool SdlHost::TakeEvents() {
  if (quit_signals_.Received()) TakeInput({InputEvent::Kind::Close});
  if (const std::string why = voice_.TakeComplaint(); !why.empty()) TellUser(why);
  bool input = false;
  controllers_.Update();
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    // A Wayland compositor's configure (activation, a new frame's input region) waits for the
    // window's next commit, and SDL reports it, if at all, only by the window events it causes:
    // each one presents the picture again, so that a still screen never keeps the old state.
    if (event.type == SDL_WINDOWEVENT) window_.Invalidate();
    if (TakeEvent(event)) input = true;
  }
  return input;
}

bool SdlHost::TakeEvent(const SDL_Event& event) {
  // A controller's button is the key it stands for; even shown a recording, a controller comes
  // and goes.
  if (KeyCodes codes; controllers_.Take(event, codes)) {
    if (Playing() || codes.kind == KeyCodes::Kind::Nothing) return false;
    return TakeInput({InputEvent::Kind::Key, codes});
  }
  if (Playing()) return TakePlaybackEvent(event);
  switch (event.type) {
    case SDL_QUIT:
      TakeInput({InputEvent::Kind::Close});
      return false;
    case SDL_WINDOWEVENT:
      return TakeWindowEvent(event.window);
    case SDL_KEYDOWN:
      return TakeKeyDown(event.key);
    case SDL_TEXTINPUT:
      return TakeText(event.text.text);
    case SDL_MOUSEMOTION:
      return TakeInput({InputEvent::Kind::Move, {}, event.motion.x, event.motion.y});
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return TakeButton(event.button);
    case SDL_AUDIODEVICEREMOVED:
      if (event.adevice.iscapture == 0) speaker_.Lost(event.adevice.which);
      return false;
    default:
      return false;
  }
}

// Showing a recording, the player's input is not the game's: the close button and Esc end the
// show.
bool SdlHost::TakePlaybackEvent(const SDL_Event& event) {
  const bool close =
      event.type == SDL_QUIT ||
      (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) ||
      (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE);
  if (close) TakeInput({InputEvent::Kind::Close});
  return false;
}

bool SdlHost::TakeWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
      TakeInput({InputEvent::Kind::Close});
      return false;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // The button-up may never come; no loop may wait for it for ever.
      return TakeInput({InputEvent::Kind::FocusLost});
    case SDL_WINDOWEVENT_LEAVE:
      if (window_.CapturesMouse()) return false;
      return TakeInput({InputEvent::Kind::FocusLost});
    default:
      return false;
  }
}

// PrintScreen, full screen, mute and speech are the desktop's, and no keys for the game.
bool SdlHost::TakeDesktopKey(const SDL_KeyboardEvent& event) {
  const bool once = event.repeat == 0;
  if (event.keysym.sym == SDLK_PRINTSCREEN) {
    if (once) SaveScreenshotNow();
  } else if (TogglesFullscreen(event.keysym)) {
    if (once) window_.ToggleFullscreen();
  } else if (TogglesMute(event.keysym)) {
    if (once) speaker_.SetMuted(!speaker_.Muted());
  } else if (TogglesSpeech(event.keysym)) {
    if (once) voice_.SetOn(!voice_.On(), true);
  } else {
    return false;
  }
  drop_text_ = true;
  return true;
}

bool SdlHost::TakeKeyDown(const SDL_KeyboardEvent& event) {
  if (TakeDesktopKey(event)) return false;
  drop_text_ = !BringsText(event.keysym);
  return TakeInput({InputEvent::Kind::Key, MapKeyDown(event.keysym)});
}

bool SdlHost::TakeText(const char* text) {
  if (drop_text_) {
    drop_text_ = false;
    return false;
  }
  const std::string codes = TypedCodes(text);
  for (const char code : codes) {
    TakeInput({InputEvent::Kind::Key, {KeyCodes::Kind::Plain, static_cast<uint8_t>(code)}});
  }
  return !codes.empty();
}

bool SdlHost::TakeButton(const SDL_MouseButtonEvent& event) {
  const uint16_t button = ButtonWord(event.button - SDL_BUTTON_LEFT);
  if (button == 0) return false;
  const auto kind =
      event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::Press : InputEvent::Kind::Release;
  return TakeInput({kind, {}, event.x, event.y, button});
}

bool SdlHost::StartVideo(std::string& why) {
  if (video_started_) return true;
  const std::string_view drivers = Environment("SDL_VIDEODRIVER");
  bool started = false;
  {
    QuietStderr quiet;
    if (ReachesWayland(drivers, &XServerAnswers)) {
      why = SeatlessCompositor();
      if (!why.empty()) return false;
    }
    started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!started) why = SDL_GetError();
    if (started && drivers.empty() && InvisibleDriver(SDL_GetCurrentVideoDriver())) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      started = XServerAnswers() && StartX11(why);
      if (!started && why.empty()) why = NoDisplayReason();
    }
  }
  ReleaseXServer();
  video_started_ = started;
  return started;
}

void SdlHost::ReportNoScreen(std::string_view why) {
  ReportFailure("cannot open the game window: " + std::string(why));
}

bool SdlHost::CanOpenScreen(std::string& why) {
  return StartVideo(why);
}

void SdlHost::StartWith(const WindowSettings& settings, bool say_scale) {
  window_.Prefer(settings.fullscreen, settings.scale);
  speaker_.SetMuted(settings.mute);
  voice_.SetOn(settings.speak, false);
  said_scale_ = say_scale ? settings.scale : 0;
}

WindowSettings SdlHost::LeftSettings() const {
  return {window_.Fullscreen(), window_.KeptScale(), speaker_.Muted(), voice_.On()};
}

void SdlHost::KeepSettings() {
  std::string why;
  if (window_opened_ && !settings_file_.empty() &&
      !SaveSettings(settings_file_, LeftSettings(), why)) {
    TellUser("the window's settings are not kept: " + why);
  }
}

bool SdlHost::OpenScreen(std::string& why) {
  if (!StartVideo(why) || !window_.Open(why)) return false;
  window_opened_ = true;
  controllers_.Open();
  if (said_scale_ > window_.RoomForScale()) {
    TellUser("a scale of " + std::to_string(said_scale_) + " is too large for the screen; using " +
             std::to_string(window_.RoomForScale()));
  }
  SDL_StartTextInput();
  speaker_.Open();
  ListenToTold([this](const Told& told) { voice_.Say(told); });
  return true;
}

void SdlHost::CloseScreen() {
  ListenToTold(nullptr);
  controllers_.Close();
  speaker_.Close();
  window_.Close();
}

void SdlHost::ConsoleWrite(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

// One line from the standard input, its end or the end of the input. A quit signal meanwhile
// gives the start-up up, as the line would have.
void SdlHost::ConsoleReadLine() {
  if (!quit_signals_.ReadInputLine()) Halt(1);
}
