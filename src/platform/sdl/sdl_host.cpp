#include "platform/sdl/sdl_host.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/console.h"
#include "platform/platform.h"
#include "platform/sdl/key_map.h"
#include "platform/sdl/quiet_stderr.h"
#include "platform/sdl/screenshot.h"

namespace {

// Real time this far ahead of the game clock is not made up: the game was held up, not slow.
constexpr int64_t CatchUpUs = 100000;
// A Delay naps until this close to its deadline and spins the rest, for a sub-millisecond end.
constexpr int64_t WakeEarlyUs = 500;
// Its naps are short, so that the window still answers the desktop during a long wait.
constexpr int64_t MaxNapUs = 4000;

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

}  // namespace

SdlHost::SdlHost(IdleWait idle_wait)
    : origin_(std::chrono::steady_clock::now()), speaker_(origin_), idle_wait_(idle_wait) {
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
  Speaker().KeepHistory(false);  // a long run would pile up every tone
}

SdlHost::~SdlHost() {
  CloseScreen();
  SDL_Quit();
}

int64_t SdlHost::RealUs() const {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                               origin_)
      .count();
}

void SdlHost::Delay(uint16_t ms) {
  speaker_.Wake();
  const int64_t real = RealUs();
  if (real - game_us_ > CatchUpUs) game_us_ = real;
  game_us_ += int64_t{ms} * 1000;
  WaitUntil(game_us_);
}

// Keeps events flowing and the window painted up to the deadline: napping while it is far, then
// spinning the last stretch, since a sleep may overshoot by a good part of a millisecond.
void SdlHost::WaitUntil(int64_t deadline_us) {
  for (;;) {
    TakeEvents();
    if (MayPresentBefore(deadline_us)) window_.Present(RealUs());
    const int64_t now = RealUs();
    const int64_t left = deadline_us - now;
    if (left <= 0) return;
    if (left <= WakeEarlyUs) continue;
    int64_t wake = deadline_us - WakeEarlyUs;
    if (window_.Stale()) {
      const int64_t next = window_.NextPresentUs();
      wake = std::min(wake, PresentFits(next, deadline_us) ? next : window_.OverdueUs());
    }
    const int64_t nap = std::min(wake - now, MaxNapUs);
    if (nap > 0) std::this_thread::sleep_for(std::chrono::microseconds(nap));
  }
}

bool SdlHost::PresentFits(int64_t at_us, int64_t deadline_us) const {
  return at_us + window_.PresentCostUs() + WakeEarlyUs < deadline_us;
}

// A new picture goes up during a Delay when it is due and there is time for it before the
// deadline, or when it has waited so long that a late end is the lesser harm.
bool SdlHost::MayPresentBefore(int64_t deadline_us) const {
  const int64_t now = RealUs();
  if (!window_.Stale() || now < window_.NextPresentUs()) return false;
  return PresentFits(now, deadline_us) || now >= window_.OverdueUs();
}

void SdlHost::Pump(bool idle) {
  speaker_.Wake();
  const bool input = TakeEvents();
  if (idle && !input && idle_wait_ == IdleWait::ForNextEvent) {
    PresentIfDue();
    SDL_WaitEventTimeout(nullptr, IdleTimeoutMs());
    TakeEvents();
  }
  PresentIfDue();
  // Waiting for input, the game has no pace of its own to keep.
  if (idle) game_us_ = std::max(game_us_, RealUs());
}

int SdlHost::IdleTimeoutMs() {
  const int speaker = speaker_.Rest();
  if (!window_.Stale()) return speaker;
  const int64_t left = window_.NextPresentUs() - RealUs();
  const int picture = static_cast<int>(std::max<int64_t>(1, (left + 999) / 1000));
  return speaker < 0 ? picture : std::min(speaker, picture);
}

void SdlHost::PresentIfDue() {
  if (!window_.Stale()) return;
  const int64_t now = RealUs();
  if (now >= window_.NextPresentUs()) window_.Present(now);
}

bool SdlHost::TakeEvents() {
  if (quit_signals_.Received()) Halt(0);
  bool input = false;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    if (TakeEvent(event)) input = true;
  }
  return input;
}

bool SdlHost::TakeEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      Halt(0);
    case SDL_WINDOWEVENT:
      return TakeWindowEvent(event.window);
    case SDL_KEYDOWN:
      return TakeKeyDown(event.key);
    case SDL_TEXTINPUT:
      return TakeText(event.text.text);
    case SDL_MOUSEMOTION:
      Mouse().Move(event.motion.x, event.motion.y);
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return TakeButton(event.button);
    default:
      return false;
  }
}

bool SdlHost::TakeWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
      Halt(0);
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // The button-up may never come; no loop may wait for it for ever.
      Mouse().ReleaseAll();
      return true;
    case SDL_WINDOWEVENT_LEAVE:
      if (window_.CapturesMouse()) return false;
      Mouse().ReleaseAll();
      return true;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
      window_.Invalidate();
      return false;
    default:
      return false;
  }
}

bool SdlHost::TakeKeyDown(const SDL_KeyboardEvent& event) {
  // PrintScreen is the desktop's: a picture of the screen, and no key for the game.
  if (event.keysym.sym == SDLK_PRINTSCREEN) {
    if (event.repeat == 0) SaveScreenshotNow();
    return false;
  }
  if (TogglesFullscreen(event.keysym)) {
    if (event.repeat == 0) window_.ToggleFullscreen();
    drop_text_ = true;
    return false;
  }
  drop_text_ = !BringsText(event.keysym);
  return Keys().Push(MapKeyDown(event.keysym));
}

bool SdlHost::TakeText(const char* text) {
  if (drop_text_) {
    drop_text_ = false;
    return false;
  }
  const std::string codes = TypedCodes(text);
  for (const char code : codes) Keys().PushKey(static_cast<uint8_t>(code));
  return !codes.empty();
}

bool SdlHost::TakeButton(const SDL_MouseButtonEvent& event) {
  uint16_t button = 0;
  if (event.button == SDL_BUTTON_LEFT) button = LeftButton;
  if (event.button == SDL_BUTTON_RIGHT) button = RightButton;
  if (event.button == SDL_BUTTON_MIDDLE) button = MiddleButton;
  if (button == 0) return false;
  if (event.type == SDL_MOUSEBUTTONDOWN) {
    Mouse().Press(button, event.x, event.y);
  } else {
    Mouse().Release(button, event.x, event.y);
  }
  return true;
}

uint32_t SdlHost::TimeOfDaySeed() {
  const int64_t us = std::chrono::duration_cast<std::chrono::microseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
  return static_cast<uint32_t>(us) ^ static_cast<uint32_t>(us >> 32);
}

bool SdlHost::StartVideo(std::string& why) {
  if (video_started_) return true;
  bool started = false;
  {
    QuietStderr quiet;
    started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!started) why = SDL_GetError();
  }
  if (!started) return false;
  if (Environment("SDL_VIDEODRIVER").empty() && InvisibleDriver(SDL_GetCurrentVideoDriver())) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    why = NoDisplayReason();
    return false;
  }
  video_started_ = true;
  return true;
}

void SdlHost::ReportNoScreen(std::string_view why) {
  std::fprintf(stderr, "corvane: cannot open the game window: %.*s\n", static_cast<int>(why.size()),
               why.data());
}

bool SdlHost::CanOpenScreen(std::string& why) {
  return StartVideo(why);
}

bool SdlHost::OpenScreen(std::string& why) {
  if (!StartVideo(why) || !window_.Open(why)) return false;
  SDL_StartTextInput();
  speaker_.Open();
  return true;
}

void SdlHost::CloseScreen() {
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
  for (;;) {
    pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {quit_signals_.WakeDescriptor(), POLLIN, 0}};
    if (poll(watched, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if ((watched[1].revents & POLLIN) != 0) Halt(1);
    char c = 0;
    const ssize_t got = read(STDIN_FILENO, &c, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0 || c == '\n') return;
  }
}
