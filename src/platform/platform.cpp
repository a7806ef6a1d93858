#include "platform/platform.h"

#include <utility>

#include "platform/console.h"
#include "platform/host/host.h"
#include "platform/random.h"
#include "platform/recording/recording.h"
#include "platform/screen/graphics.h"
#include "platform/told.h"

namespace {

struct PlatformState {
  KeyQueue keys;
  MouseDriver mouse;
  ToneTimeline speaker;
  uint64_t activity = 0;
  // What the previous poll saw, to tell a poll loop that changes nothing.
  uint64_t polled_activity = ~uint64_t{0};
  uint64_t polled_generation = 0;
  Framebuffer polled_pixels{};
  bool polled_visible = false;
  bool previous_poll_unchanged = false;
  // Function 3 was called since the keyboard's last poll: the game is watching the mouse.
  bool mouse_read = false;
};

PlatformState& State() {
  static PlatformState state;
  return state;
}

}  // namespace

KeyQueue& Keys() { return State().keys; }
MouseDriver& Mouse() { return State().mouse; }
ToneTimeline& Speaker() { return State().speaker; }

int64_t ReadClock(bool may_move) {
  const int64_t now = CurrentHost().Clock();
  NoteClockReading(now, may_move);
  HandOnTold();
  NoteToldClock(now);
  return now;
}

void NoteActivity() { ++State().activity; }

namespace {

void Poll() {
  PlatformState& s = State();
  // A poll loop that redraws a control in the look it already has (a pressed outline, whose
  // corners change colour twice) leaves the screen as the previous poll saw it.
  bool screen_changed = false;
  if (FrameGeneration() != s.polled_generation) {
    screen_changed = ScreenPixels() != s.polled_pixels;
    if (screen_changed) s.polled_pixels = ScreenPixels();
  }
  const bool unchanged = s.activity == s.polled_activity && !screen_changed &&
                         s.mouse.PointerVisible() == s.polled_visible;
  // The loop may still act on what the previous poll saw (a wait that has just taken its click
  // baseline, or a key that was already queued, ends in its next pass): it idles only when two
  // polls in a row have seen nothing new.
  const bool idle = unchanged && s.previous_poll_unchanged;
  s.previous_poll_unchanged = unchanged;
  s.polled_activity = s.activity;
  s.polled_generation = FrameGeneration();
  s.polled_visible = s.mouse.PointerVisible();
  // What the screen says now is told before the game waits for the player.
  HandOnTold();
  CurrentHost().Pump(idle);
  RecordTaken(ReadClock(idle));
}

}  // namespace

void PollInput() {
  PlatformState& s = State();
  const bool watched = std::exchange(s.mouse_read, false);
  Poll();
  // A loop that reads only the keyboard does not see the mouse: what its buttons did meanwhile is
  // gone, as it is after a Delay. Only the present state is left for the next function 3.
  if (!watched) s.mouse.Settle();
}

void MouseInterrupt(uint16_t& ax, uint16_t& bx, uint16_t& cx, uint16_t& dx) {
  MouseDriver& mouse = State().mouse;
  if (ax == 3) {
    if (!mouse.ChangesPending()) Poll();
    const uint16_t buttons = mouse.ReportedButtons();
    const int x = mouse.ReportedX(), y = mouse.ReportedY();
    mouse.Interrupt(ax, bx, cx, dx);
    if (mouse.ReportedButtons() != buttons || mouse.ReportedX() != x || mouse.ReportedY() != y) {
      NoteActivity();
    }
    State().mouse_read = true;
    return;
  }
  mouse.Interrupt(ax, bx, cx, dx);
}

void ResetPlatform() {
  PlatformState& s = State();
  s.keys.Clear();
  s.mouse.Reset();
  s.speaker.Clear();
  ResetRandom();
  s.activity = 0;
  s.polled_activity = ~uint64_t{0};
  s.previous_poll_unchanged = false;
  s.mouse_read = false;
  ResetGraphics();
  ResetTold();
  RecordTo(nullptr);
}
