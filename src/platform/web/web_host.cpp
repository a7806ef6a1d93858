#include "platform/web/web_host.h"

#include <emscripten.h>

#include <utility>

#include "platform/host/host.h"
#include "platform/input/input_event.h"
#include "platform/program_name.h"
#include "platform/screen/graphics.h"
#include "platform/told.h"
#include "platform/web/web_glue.h"
#include "platform/web_keys/web_key_map.h"
#include "platform/web_keys/web_pad_map.h"

namespace {

constexpr int64_t YieldEveryUs = 16000;

constexpr const char* Canvas = "#screen";
const char* const Page = EMSCRIPTEN_EVENT_TARGET_WINDOW;

// The page's clock, performance.now().
int64_t PageUs() {
  return static_cast<int64_t>(emscripten_get_now() * 1000);
}

WebHost& Self(void* self) {
  return *static_cast<WebHost*>(self);
}

// The host whose screen is open: the one the page's controllers press keys for.
WebHost* listening = nullptr;

}  // namespace

// From the page's look at its controllers, while the game sleeps, as its event callbacks run.
extern "C" EMSCRIPTEN_KEEPALIVE void corvane_pad_pressed(int index) {
  if (listening != nullptr) listening->TakePadPress(index);
}

void WebHost::TakePadPress(int index) {
  const KeyCodes codes = MapGamepadButton(index);
  if (codes.kind == KeyCodes::Kind::Nothing) return;
  TakeInput({InputEvent::Kind::Key, codes});
  InputArrived();
}

WebHost::WebHost()
    : RealtimeHost(&PageUs, GameClock::PageNaps),
      speaker_(static_cast<double>(clock_.OriginUs()) / 1000) {}

WebHost::~WebHost() {
  CloseScreen();
}

void WebHost::Yield(int64_t ms) {
  emscripten_sleep(static_cast<unsigned>(ms));
  last_yield_us_ = clock_.RealUs();
}

// A page's timers keep whole milliseconds: the nap lasts to the millisecond after its end.
void WebHost::Nap(int64_t us) {
  Yield((us + 999) / 1000);
}

// A poll loop that keeps changing things never waits for input; it still lets the page run (and
// show a due picture) this often, or no event could reach it.
bool WebHost::TakeEvents() {
  if (clock_.RealUs() - last_yield_us_ >= YieldEveryUs) {
    PresentIfDue();
    Yield(0);
  }
  return std::exchange(input_arrived_, false);
}

void WebHost::WaitForEvent(int timeout_ms) {
  corvane_wait_for_input(timeout_ms);
  last_yield_us_ = clock_.RealUs();
}

// A page that runs this program has its canvas; OpenScreen finds out if it has not.
bool WebHost::CanOpenScreen(std::string&) {
  return true;
}

bool WebHost::OpenScreen(std::string& why) {
  if (!screen_.Open(why)) return false;
  speaker_.Open();
  Listen(true);
  ListenToTold([](const Told& told) {
    std::string lines;
    for (const std::string& line : told.lines) lines += (lines.empty() ? "" : "\n") + line;
    corvane_told(lines.data(), lines.size(), static_cast<double>(told.ms));
  });
  return true;
}

void WebHost::ReportNoScreen(std::string_view why) {
  ConsoleWrite(std::string(MessagePrefix) + "cannot draw the game: " + std::string(why) + "\n");
}

void WebHost::CloseScreen() {
  ListenToTold(nullptr);
  Listen(false);
  screen_.Close();
}

void WebHost::ConsoleWrite(std::string_view text) {
  corvane_console_write(text.data(), text.size());
}

// The page has no line to type; what was written stays in view after the run, for the player
// to read.
void WebHost::ConsoleReadLine() {}

void WebHost::ShowEnd(int code) {
  corvane_game_ended(code);
}

// The game takes the keys while its canvas has the focus, so the page's buttons work by key as
// buttons do. With the screen closed the page's keys are its own again.
void WebHost::Listen(bool on) {
  void* self = on ? this : nullptr;
  emscripten_set_keydown_callback(Canvas, self, true, on ? &WebHost::OnKeyDown : nullptr);
  emscripten_set_mousedown_callback(Canvas, self, true, on ? &WebHost::OnMouseDown : nullptr);
  emscripten_set_mouseup_callback(Page, self, true, on ? &WebHost::OnMouseUp : nullptr);
  emscripten_set_mousemove_callback(Page, self, true, on ? &WebHost::OnMouseMove : nullptr);
  emscripten_set_blur_callback(Page, self, true, on ? &WebHost::OnBlur : nullptr);
  listening = on ? this : nullptr;
  corvane_pads_listen(on ? 1 : 0);
  held_buttons_ = 0;
}

void WebHost::InputArrived() {
  input_arrived_ = true;
  corvane_wake();
}

bool WebHost::CanvasPoint(long client_x, long client_y, int& x, int& y) const {
  return corvane_canvas_point(client_x, client_y, ScreenWidth, ScreenHeight, &x, &y) != 0;
}

EM_BOOL WebHost::OnKeyDown(int, const EmscriptenKeyboardEvent* event, void* self) {
  const KeyEventFields fields{event->key,         event->code,          event->ctrlKey != 0,
                              event->altKey != 0, event->shiftKey != 0, event->metaKey != 0};
  const KeyCodes codes = MapKeyEvent(fields);
  if (codes.kind == KeyCodes::Kind::Nothing) return EM_FALSE;
  TakeInput({InputEvent::Kind::Key, codes});  // a full buffer drops the key, as the PC's does
  Self(self).InputArrived();
  return ClaimedFromBrowser(fields, codes) ? EM_TRUE : EM_FALSE;
}

EM_BOOL WebHost::OnMouseDown(int, const EmscriptenMouseEvent* event, void* self) {
  WebHost& host = Self(self);
  const uint16_t button = ButtonWord(event->button);
  int x = 0, y = 0;
  if (button == 0 || !host.CanvasPoint(event->clientX, event->clientY, x, y)) return EM_FALSE;
  host.screen_.PointerArrived();
  host.held_buttons_ |= button;
  TakeInput({InputEvent::Kind::Press, {}, x, y, button});
  host.InputArrived();
  return EM_TRUE;  // no text selection, no drag of the picture
}

// A press on the canvas ends wherever it is let go, off the canvas too.
EM_BOOL WebHost::OnMouseUp(int, const EmscriptenMouseEvent* event, void* self) {
  WebHost& host = Self(self);
  const uint16_t button = ButtonWord(event->button);
  if ((host.held_buttons_ & button) == 0) return EM_FALSE;
  int x = 0, y = 0;
  host.CanvasPoint(event->clientX, event->clientY, x, y);
  host.held_buttons_ &= static_cast<uint16_t>(~button);
  TakeInput({InputEvent::Kind::Release, {}, x, y, button});
  host.InputArrived();
  return EM_FALSE;
}

// The pointer follows the mouse over the canvas, and off it while a button is held there.
EM_BOOL WebHost::OnMouseMove(int, const EmscriptenMouseEvent* event, void* self) {
  WebHost& host = Self(self);
  int x = 0, y = 0;
  if (!host.CanvasPoint(event->clientX, event->clientY, x, y) && host.held_buttons_ == 0) {
    return EM_FALSE;
  }
  host.screen_.PointerArrived();
  TakeInput({InputEvent::Kind::Move, {}, x, y});
  host.InputArrived();
  return EM_FALSE;
}

// The button-up may never come to a page that lost the focus; no loop may wait for it for ever.
EM_BOOL WebHost::OnBlur(int, const EmscriptenFocusEvent*, void* self) {
  WebHost& host = Self(self);
  if (host.held_buttons_ == 0) return EM_FALSE;
  host.held_buttons_ = 0;
  TakeInput({InputEvent::Kind::FocusLost});
  host.InputArrived();
  return EM_FALSE;
}
