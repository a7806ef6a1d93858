#include "platform/sdl/game_window.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <span>

#include "platform/graphics.h"
#include "platform/platform.h"
#include "platform/pointer_arrow.h"

namespace {

constexpr char WindowTitle[] = "Corvane Version 3";

// The largest whole scale at which the screen fits the desktop's usable area (panels excluded).
int FittingScale() {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  return std::max(1, std::min(usable.w / ScreenWidth, usable.h / ScreenHeight));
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
  const int scale = FittingScale();
  window_ = SDL_CreateWindow(WindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             ScreenWidth * scale, ScreenHeight * scale, SDL_WINDOW_RESIZABLE);
  if (window_ != nullptr) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_ != nullptr) {
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 ScreenWidth, ScreenHeight);
  }
  if (texture_ == nullptr) {
    why = SDL_GetError();
    Destroy();
    return false;
  }
  // Letterboxed at whole multiples, nearest pixel (the hint is read when the texture is made).
  SDL_RenderSetLogicalSize(renderer_, ScreenWidth, ScreenHeight);
  SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
  SDL_ShowCursor(SDL_DISABLE);
  refresh_us_ = RefreshInterval(window_);
  frame_.assign(static_cast<std::size_t>(ScreenWidth) * ScreenHeight, 0);
  frame_generation_ = ~FrameGeneration();
  invalid_ = true;
  return true;
}

void GameWindow::Destroy() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
}

void GameWindow::Close() {
  if (!IsOpen()) return;
  Destroy();
  SDL_ShowCursor(SDL_ENABLE);
}

void GameWindow::ToggleFullscreen() {
  const bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  Invalidate();
}

bool GameWindow::CapturesMouse() const {
  return IsOpen() && (SDL_GetWindowFlags(window_) & SDL_WINDOW_MOUSE_CAPTURE) != 0;
}

bool GameWindow::Stale() const {
  return IsOpen() && (invalid_ || shown_.Outdated());
}

PictureTiming GameWindow::Timing() const {
  return {Stale(), NextPresentUs(), shown_.at_us + OverdueAfterUs, present_cost_us_};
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
  if (SDL_LockTexture(texture_, nullptr, &locked, &pitch) != 0) return;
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
