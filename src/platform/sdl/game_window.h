// The game's window: the 640 x 480 screen at a whole scale, letterboxed when resized, with the
// mouse pointer drawn over it. A new picture goes up only when the frame or the pointer changed,
// and no more often than the display refreshes; presenting never waits for the refresh.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/host.h"
#include "platform/realtime/game_clock.h"
#include "platform/sdl/window_fit.h"

class GameWindow {
 public:
  GameWindow() = default;
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // How the window opens: in full screen or not, and its scale (0: the largest that fits).
  void Prefer(bool fullscreen, int scale);
  // Opens the window at the preferred scale, or the largest whole scale that fits the desktop's
  // work area with its title bar when that is larger or none was asked, inside that area. On
  // failure says why.
  bool Open(std::string& why);
  void Close();
  bool IsOpen() const { return window_ != nullptr; }

  void ToggleFullscreen();
  bool Fullscreen() const;
  // The whole scale the window had when it last was a window (and 0 before it opened): the one
  // it opened at, or its picture's after a resize.
  int WindowedScale() const;
  // The scale to open at next time: one the player chose, by asking for it or by resizing the
  // window; else 0, the largest that fits the screen the window then opens on.
  int KeptScale() const;
  // The largest scale the desktop had room for when the window opened.
  int RoomForScale() const { return room_for_scale_; }
  // The desktop lost what was shown (exposed, resized, restored): show it again.
  void Invalidate() { invalid_ = true; }
  // True while a button drag holds the mouse to the window, releases outside included.
  bool CapturesMouse() const;

  // The picture shown differs from the frame and the pointer as they are now.
  bool Stale() const;
  // Real time from which the next picture may go up.
  int64_t NextPresentUs() const { return shown_.at_us + refresh_us_; }
  void Present(int64_t now_us);
  // When the next picture is due, and what a present has lately cost (a software renderer may take
  // milliseconds): a Delay shows a new picture only when it has that much time left, or once the
  // picture is overdue.
  PictureTiming Timing() const;

 private:
  void Destroy();
  void ConvertFrame();
  void ShowFitted();
  SDL_Rect Fit(const WindowFrame& frame);
  void ToggleCovering();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  bool prefer_fullscreen_ = false;
  int prefer_scale_ = 0;
  int room_for_scale_ = 0;
  bool left_fullscreen_ = false;  // as the window was when it closed
  int left_scale_ = 0;
  int windowed_scale_ = 0;  // the window's scale before it went full screen
  int fitted_scale_ = 0;    // the scale the game gave the window
  bool bare_ = false;            // an X server without a window manager
  bool covering_ = false;        // full screen without one: the window covers the screen
  SDL_Rect windowed_{};          // where the window was before it covered the screen
  std::vector<uint32_t> frame_;  // the framebuffer through the palette, as of frame_generation_
  uint64_t frame_generation_ = 0;
  ShownPicture shown_;
  bool invalid_ = true;
  int64_t refresh_us_ = 1000000 / 60;
  int64_t present_cost_us_ = 0;
};
