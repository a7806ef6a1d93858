#include "platform/sdl/game_window.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "platform/host/host.h"
#include "platform/program_name.h"
#include "platform/screen/graphics.h"
#include "platform/screen/pointer_arrow.h"
#include "platform/sdl/x11_display.h"

namespace {

// A window manager that draws no frame never says so: the wait for its frame ends after this.
constexpr Uint64 FrameWaitMs = 500;

// The frame the window manager puts around the window, once it has said.
WindowFrame AwaitFrame(SDL_Window* window) {
  WindowFrame frame;
  const Uint64 until = SDL_GetTicks64() + FrameWaitMs;
  for (;;) {
    SDL_PumpEvents();
    // A display whose SDL driver cannot tell the frame says so at once.
    if (SDL_GetWindowBordersSize(window, &frame.top, &frame.left, &frame.bottom, &frame.right) !=
        0) {
      return {};
    }
    if (frame.top + frame.left + frame.bottom + frame.right > 0 || SDL_GetTicks64() >= until) {
      return frame;
    }
    SDL_Delay(5);
  }
}

// Why the window takes no picture, in the game's words: an X screen of too few colours (8 bits
// a pixel, for which SDL has no renderer), memory run out, or SDL's reason.
std::string NoPictureReason(SDL_Window* window) {
  const int depth = ScreenDepth(window);
  if (depth > 0 && depth < 15) {
    return "the screen shows " + std::to_string(depth) +
           " bits a pixel, too few for the game's colours (15 or more are needed)";
  }
  const std::string reason = SDL_GetError();
  // SDL's renderer says only that none of its drivers would do; the window's own surface, which
  // its software driver draws on, says when that was for want of memory.
  if (SDL_GetWindowSurface(window) == nullptr &&
      std::string_view(SDL_GetError()) == "Out of memory") {
    return "memory ran out";
  }
  return "the window takes no picture (" + reason + ")";
}

// SDL counts the bytes of the window's surface in an int, so a window stretched far past the
// screens (30000 x 30000, by a tool or a confused window manager) wraps that count inside SDL's
// renderer, which reads the new size before the game hears of it. The window is kept within
// the reach of every screen together, and 16384 a side at most.
constexpr int LargestSide = 16384;

SDL_Point WindowLimit() {
  SDL_Rect reach{0, 0, ScreenWidth, ScreenHeight};
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(i, &bounds) == 0) SDL_UnionRect(&reach, &bounds, &reach);
  }
  return {std::min(reach.w, LargestSide), std::min(reach.h, LargestSide)};
}

// Watches the window's size ahead of the renderer (it is added first) and takes a size past the
// limit back to it before anything draws at it; a screen come or gone moves the limit.
int KeepWithinLimit(void* userdata, SDL_Event* event) {
  auto* window = static_cast<SDL_Window*>(userdata);
  if (event->type == SDL_DISPLAYEVENT && event->display.event != SDL_DISPLAYEVENT_ORIENTATION) {
    const SDL_Point limit = WindowLimit();
    SDL_SetWindowMaximumSize(window, limit.x, limit.y);
    return 1;
  }
  if (event->type != SDL_WINDOWEVENT || event->window.event != SDL_WINDOWEVENT_SIZE_CHANGED ||
      event->window.windowID != SDL_GetWindowID(window)) {
    return 1;
  }
  const SDL_Point limit = WindowLimit();
  if (event->window.data1 > limit.x || event->window.data2 > limit.y) {
    SDL_SetWindowSize(window, std::min(event->window.data1, limit.x),
                      std::min(event->window.data2, limit.y));
  }
  return 1;
}

int64_t RefreshInterval(SDL_Window* window) {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window);
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) {
    return 1000000 / 60;
  }
  return 1000000 / mode.refresh_rate;
}

}  // namespace

GameWindow::~GameWindow() {
  Close();
}

bool GameWindow::Open(std::string& why) {
  window_ = SDL_CreateWindow(ProgramTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             ScreenWidth, ScreenHeight,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ != nullptr) {
    const SDL_Point limit = WindowLimit();
    SDL_SetWindowMaximumSize(window_, limit.x, limit.y);
    SDL_AddEventWatch(KeepWithinLimit, window_);
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
  }
  if (renderer_ != nullptr) {
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 ScreenWidth, ScreenHeight);
  }
  if (window_ == nullptr) why = SDL_GetError();
  if (window_ != nullptr && texture_ == nullptr) why = NoPictureReason(window_);
  if (texture_ == nullptr) {
    Destroy();
    return false;
  }
  // Letterboxed at whole multiples, nearest pixel (the hint is read when the texture is made).
  SDL_RenderSetLogicalSize(renderer_, ScreenWidth, ScreenHeight);
  SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
  SDL_ShowCursor(SDL_DISABLE);
  ShowFitted();
  if (prefer_fullscreen_) ToggleFullscreen();
  refresh_us_ = RefreshInterval(window_);
  frame_.assign(static_cast<std::size_t>(ScreenWidth) * ScreenHeight, 0);
  frame_generation_ = ~FrameGeneration();
  invalid_ = true;
  return true;
}

// The frame is asked for while the window is hidden; a window manager that gives it only to a
// window it shows has the window moved once more, unless the player has resized it meanwhile.
void GameWindow::ShowFitted() {
  bare_ = BareXServer(window_);
  covering_ = false;
  WindowFrame frame;
  if (!bare_) {
    RequestFrameExtents(window_);
    frame = AwaitFrame(window_);
  }
  const SDL_Rect fitted = Fit(frame);
  SDL_ShowWindow(window_);
  if (bare_ || frame.top > 0) return;
  frame = AwaitFrame(window_);
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  if (frame.top > 0 && w == fitted.w && h == fitted.h) Fit(frame);
}

void GameWindow::Prefer(bool fullscreen, int scale) {
  prefer_fullscreen_ = fullscreen;
  prefer_scale_ = scale;
}

SDL_Rect GameWindow::Fit(const WindowFrame& frame) {
  SDL_Rect area{0, 0, ScreenWidth, ScreenHeight};
  SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &area);
  room_for_scale_ = LargestScale(area, frame, ScreenWidth, ScreenHeight);
  const SDL_Rect fitted = FitWindow(area, frame, ScreenWidth, ScreenHeight, prefer_scale_);
  SDL_SetWindowSize(window_, fitted.w, fitted.h);
  SDL_SetWindowPosition(window_, fitted.x, fitted.y);
  fitted_scale_ = fitted.w / ScreenWidth;
  return fitted;
}

void GameWindow::Destroy() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) {
    SDL_DelEventWatch(KeepWithinLimit, window_);
    SDL_DestroyWindow(window_);
  }
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
}

void GameWindow::Close() {
  if (!IsOpen()) return;
  left_fullscreen_ = Fullscreen();
  left_scale_ = WindowedScale();
  Destroy();
  SDL_ShowCursor(SDL_ENABLE);
}

bool GameWindow::Fullscreen() const {
  if (!IsOpen()) return left_fullscreen_;
  return covering_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

int GameWindow::WindowedScale() const {
  if (!IsOpen()) return left_scale_;
  if (Fullscreen()) return windowed_scale_;
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return std::max(1, std::min(w / ScreenWidth, h / ScreenHeight));
}

int GameWindow::KeptScale() const {
  const int scale = WindowedScale();
  return prefer_scale_ > 0 || scale != fitted_scale_ ? scale : 0;
}

void GameWindow::ToggleFullscreen() {
  if (!Fullscreen()) windowed_scale_ = WindowedScale();
  Invalidate();
  // Without a window manager nobody resizes a window SDL calls full screen: it covers the
  // screen itself.
  if (bare_) {
    ToggleCovering();
    return;
  }
  const bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void GameWindow::ToggleCovering() {
  SDL_Rect to = windowed_;
  if (!covering_) {
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &to);
  }
  covering_ = !covering_;
  SDL_SetWindowPosition(window_, to.x, to.y);
  SDL_SetWindowSize(window_, to.w, to.h);
  SDL_RaiseWindow(window_);
}

bool GameWindow::CapturesMouse() const {
  return IsOpen() && (SDL_GetWindowFlags(window_) & SDL_WINDOW_MOUSE_CAPTURE) != 0;
}

bool GameWindow::Stale() const {
  return IsOpen() && (invalid_ || shown_.Outdated());
}

PictureTiming GameWindow::Timing() const {
  return {Stale(), NextPresentUs(), shown_.at_us + GameClock::OverdueAfterUs, present_cost_us_};
}

void GameWindow::ConvertFrame() {
  const Framebuffer& pixels = ScreenPixels();
  const std::array<uint32_t, 16>& palette = Palette();
  for (std::size_t i = 0; i < pixels.size(); ++i) frame_[i] = 0xFF000000u | palette[pixels[i] & 15];
  frame_generation_ = FrameGeneration();
}

void GameWindow::Present(int64_t now_us) {
  const auto started = std::chrono::steady_clock::now();
  if (frame_generation_ != FrameGeneration()) ConvertFrame();
  const MouseDriver& mouse = Mouse();
  void* locked = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &locked, &pitch) != 0) {
    // Nothing went up; the next try is a refresh away, so that an idle game does not wake for it
    // every millisecond.
    shown_.at_us = now_us;
    return;
  }
  const int stride = pitch / static_cast<int>(sizeof(uint32_t));
  const std::span<uint32_t> texels(static_cast<uint32_t*>(locked),
                                   static_cast<std::size_t>(stride) * ScreenHeight);
  for (int y = 0; y < ScreenHeight; ++y) {
    std::memcpy(&texels[static_cast<std::size_t>(y) * stride],
                &frame_[static_cast<std::size_t>(y) * ScreenWidth], ScreenWidth * sizeof(uint32_t));
  }
  if (mouse.PointerVisible()) {
    DrawPointerArrow(texels, stride, ScreenWidth, ScreenHeight, mouse.PointerX(), mouse.PointerY());
  }
  SDL_UnlockTexture(texture_);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);

  shown_.generation = frame_generation_;
  shown_.TakePointer(now_us);
  invalid_ = false;
  // A running mean: one slow present must not stop the pictures of every short Delay after it.
  const int64_t cost = std::chrono::duration_cast<std::chrono::microseconds>(
                           std::chrono::steady_clock::now() - started)
                           .count();
  present_cost_us_ = present_cost_us_ == 0 ? cost : (7 * present_cost_us_ + cost) / 8;
}
