// The browser host: the game on a page's canvas, in real time (RealtimeHost) as on the desktop.
// Every wait yields to the browser through ASYNCIFY: a Delay sleeps to its deadline, and a poll
// loop that changes nothing sleeps until the page's next input event, so an idle game costs the
// page nothing.
#pragma once

#include <emscripten/html5.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/realtime/realtime_host.h"
#include "platform/web/canvas_screen.h"
#include "platform/web/web_speaker.h"

class WebHost : public RealtimeHost {
 public:
  WebHost();
  ~WebHost() override;
  WebHost(const WebHost&) = delete;
  WebHost& operator=(const WebHost&) = delete;

  bool CanOpenScreen(std::string& why) override;
  bool OpenScreen(std::string& why) override;
  void CloseScreen() override;
  void ReportNoScreen(std::string_view why) override;
  void ConsoleWrite(std::string_view text) override;
  void ConsoleReadLine() override;

  // A game controller's button, by its index in the standard gamepad layout: the key it gives.
  void TakePadPress(int index);

  // The run is over with `code`: the page says so and offers to start again.
  void ShowEnd(int code);

 private:
  // The page's events reach the game from its callbacks, while the game sleeps; taking them is
  // letting the page run now and then.
  bool TakeEvents() override;
  void Nap(int64_t us) override;
  void WaitForEvent(int timeout_ms) override;
  PictureTiming Picture() const override { return screen_.Timing(); }
  void Present(int64_t now_us) override { screen_.Present(now_us); }
  void WakeSpeaker() override { speaker_.Flush(); }
  // A page's time of day is coarse: the page's clock is mixed in.
  uint32_t SeedOfTheDay() override { return ::TimeOfDaySeed(clock_.RealUs()); }
  void Yield(int64_t ms);

  // The page's input, from its event callbacks (which run while the game sleeps).
  void Listen(bool on);
  void InputArrived();
  bool CanvasPoint(long client_x, long client_y, int& x, int& y) const;
  static EM_BOOL OnKeyDown(int type, const EmscriptenKeyboardEvent* event, void* self);
  static EM_BOOL OnMouseDown(int type, const EmscriptenMouseEvent* event, void* self);
  static EM_BOOL OnMouseUp(int type, const EmscriptenMouseEvent* event, void* self);
  static EM_BOOL OnMouseMove(int type, const EmscriptenMouseEvent* event, void* self);
  static EM_BOOL OnBlur(int type, const EmscriptenFocusEvent* event, void* self);

  int64_t last_yield_us_ = 0;
  bool input_arrived_ = false;  // since the last poll
  uint16_t held_buttons_ = 0;   // pressed on the canvas and not yet let go
  CanvasScreen screen_;
  WebSpeaker speaker_;
};
