#include "platform/web/canvas_screen.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "platform/host/host.h"
#include "platform/screen/pointer_arrow.h"
#include "platform/web/web_glue.h"

namespace {

constexpr std::size_t PixelCount = static_cast<std::size_t>(ScreenWidth) * ScreenHeight;

// 0xRRGGBB as the canvas keeps it: the bytes R, G, B and an opaque A, in that order in memory.
uint32_t CanvasColour(uint32_t rgb) {
  // 0xAA5500 becomes 0xFF0055AA, which little-endian memory holds as AA 55 00 FF.
  const uint32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  return 0xFF000000u | b << 16 | g << 8 | r;
}

}  // namespace

void CanvasScreen::Area::Add(int x, int y, int w, int h) {
  // An empty area starts inside out, so the first Add sets all four edges: Add(-3, 5, 10, 4) gives
  // columns 0 to 7 and rows 5 to 9, ends exclusive.
  left = std::max(0, std::min(left, x));
  top = std::max(0, std::min(top, y));
  right = std::min(ScreenWidth, std::max(right, x + w));
  bottom = std::min(ScreenHeight, std::max(bottom, y + h));
}

bool CanvasScreen::Open(std::string& why) {
  pixels_.assign(PixelCount, CanvasColour(0));
  if (corvane_canvas_open(pixels_.data(), ScreenWidth, ScreenHeight) == 0) {
    why = "the page has no canvas to draw on";
    pixels_.clear();
    return false;
  }
  open_ = true;
  // No converted colour is 0, as alpha is always 0xFF, so the first Present sees a new palette and
  // converts every pixel.
  colours_.fill(0);
  shown_frame_.fill(0);
  shown_ = {};
  shown_.generation = ~FrameGeneration();
  corvane_canvas_put(0, 0, ScreenWidth, ScreenHeight);
  return true;
}

void CanvasScreen::Close() {
  if (!open_) return;
  corvane_canvas_close();
  open_ = false;
}

bool CanvasScreen::Stale() const {
  return open_ && shown_.Outdated(pointer_arrived_);
}

PictureTiming CanvasScreen::Timing() const {
  return {Stale(), NextPresentUs(), shown_.at_us + GameClock::OverdueAfterUs, 0};
}

// Converts the pixels that changed since the last present, row by row.
void CanvasScreen::ConvertChangedPixels(Area& dirty) {
  std::array<uint32_t, 16> colours{};
  std::transform(Palette().begin(), Palette().end(), colours.begin(), CanvasColour);
  const bool recolour = colours != colours_;
  colours_ = colours;
  if (!recolour && FrameGeneration() == shown_.generation) return;
  const Framebuffer& frame = ScreenPixels();
  for (int y = 0; y < ScreenHeight; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * ScreenWidth;
    if (!recolour && std::memcmp(&frame[row], &shown_frame_[row], ScreenWidth) == 0) continue;
    int first = ScreenWidth, last = -1;
    for (int x = 0; x < ScreenWidth; ++x) {
      const uint8_t value = frame[row + x];
      if (!recolour && value == shown_frame_[row + x]) continue;
      shown_frame_[row + x] = value;
      pixels_[row + x] = colours_[value & 15];
      first = std::min(first, x);
      last = x;
    }
    // One span covers the row's changes: if only columns 10 and 14 changed, it is 5 wide from 10.
    if (last >= first) dirty.Add(first, y, last - first + 1, 1);
  }
  shown_.generation = FrameGeneration();
}

void CanvasScreen::ConvertArea(const Area& area) {
  for (int y = area.top; y < area.bottom; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * ScreenWidth;
    for (int x = area.left; x < area.right; ++x)
      pixels_[row + x] = colours_[shown_frame_[row + x] & 15];
  }
}

void CanvasScreen::Present(int64_t now_us) {
  Area dirty;
  ConvertChangedPixels(dirty);
  // Must come before TakePointer, which replaces the old arrow's position.
  if (shown_.pointer) {
    Area under;
    under.Add(shown_.x, shown_.y, PointerArrowWidth, PointerArrowHeight);
    ConvertArea(under);
    dirty.Add(under.left, under.top, under.right - under.left, under.bottom - under.top);
  }
  shown_.TakePointer(now_us, pointer_arrived_);
  if (shown_.pointer) {
    DrawPointerArrow(pixels_, ScreenWidth, ScreenWidth, ScreenHeight, shown_.x, shown_.y);
    dirty.Add(shown_.x, shown_.y, PointerArrowWidth, PointerArrowHeight);
  }
  if (!dirty.Empty()) {
    corvane_canvas_put(dirty.left, dirty.top, dirty.right - dirty.left, dirty.bottom - dirty.top);
  }
}
