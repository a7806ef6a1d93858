// The game's screen on the page's canvas: the framebuffer through the palette, with the mouse
// pointer drawn over it. A present converts and copies only what changed since the last one (the
// pixels that changed, where the pointer was and where it is), no more often than the display
// refreshes; the page's side copies it onto the canvas at the whole multiple the page asks for,
// pixel for pixel, and the page shrinks that smoothly where the scale it fits is not whole.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/host.h"
#include "platform/realtime/game_clock.h"
#include "platform/screen/graphics.h"

class CanvasScreen {
 public:
  bool Open(std::string& why);
  // Leaves the canvas black.
  void Close();
  bool IsOpen() const { return open_; }

  // What the canvas shows differs from the frame and the pointer as they are now.
  bool Stale() const;
  // Real time from which the next picture may go up.
  int64_t NextPresentUs() const { return shown_.at_us + RefreshUs; }
  void Present(int64_t now_us);
  // When the next picture is due; a present costs next to nothing.
  PictureTiming Timing() const;
  // The page's pointer has come over the canvas: the game's arrow may show from now on, not
  // before (it would sit where the game last put it, the page's own pointer elsewhere).
  void PointerArrived() { pointer_arrived_ = true; }

 private:
  struct Area {
    int left = ScreenWidth, top = ScreenHeight, right = 0, bottom = 0;  // right, bottom exclusive
    void Add(int x, int y, int w, int h);
    bool Empty() const { return left >= right || top >= bottom; }
  };
  static constexpr int64_t RefreshUs = 1000000 / 60;

  void ConvertChangedPixels(Area& dirty);
  void ConvertArea(const Area& area);

  bool open_ = false;
  std::array<uint32_t, 16> colours_{};  // the palette as the canvas takes it: R, G, B, A in memory
  std::vector<uint32_t> pixels_;        // what the canvas shows
  Framebuffer shown_frame_{};           // the framebuffer as pixels_ shows it
  bool pointer_arrived_ = false;
  ShownPicture shown_;
};
