#include "platform/platform.h"

#include <utility>

#include "platform/host/host.h"
#include "platform/host/machine.h"
#include "platform/recording/recording.h"
#include "platform/screen/graphics.h"
#include "platform/told.h"

int64_t ReadClock(bool may_move) {
  const int64_t now = CurrentHost().Clock();
  NoteClockReading(now, may_move);
  HandOnTold();
  NoteToldClock(now);
  return now;
}

void NoteActivity() { ++CurrentMachine().poll.activity; }

namespace {

void Poll() {
  PollState& s = CurrentMachine().poll;
  const MouseDriver& mouse = CurrentMachine().mouse;
  // A poll loop that redraws a control in the look it already has (a pressed outline, whose
  // corners change colour twice) leaves the screen as the previous poll saw it.
  bool screen_changed = false;
  if (FrameGeneration() != s.polled_generation) {
    screen_changed = ScreenPixels() != s.polled_pixels;
    if (screen_changed) s.polled_pixels = ScreenPixels();
  }
  const bool unchanged = s.activity == s.polled_activity && !screen_changed &&
                         mouse.PointerVisible() == s.polled_visible;
  // The loop may still act on what the previous poll saw (a wait that has just taken its click
  // baseline, or a key that was already queued, ends in its next pass): it idles only when two
  // polls in a row have seen nothing new.
  const bool idle = unchanged && s.previous_poll_unchanged;
  s.previous_poll_unchanged = unchanged;
  s.polled_activity = s.activity;
  s.polled_generation = FrameGeneration();
  s.polled_visible = mouse.PointerVisible();
  // What the screen says now is told before the game waits for the player.
  HandOnTold();
  CurrentHost().Pump(idle);
  RecordTaken(ReadClock(idle));
}

}  // namespace

void PollInput() {
  const bool watched = std::exchange(CurrentMachine().poll.mouse_read, false);
  Poll();
  // A loop that reads only the keyboard does not see the mouse: what its buttons did meanwhile is
  // gone, as it is after a Delay. Only the present state is left for the next function 3.
  if (!watched) CurrentMachine().mouse.Settle();
}

void MouseInterrupt(uint16_t& ax, uint16_t& bx, uint16_t& cx, uint16_t& dx) {
  MouseDriver& mouse = CurrentMachine().mouse;
  if (ax == 3) {
    if (!mouse.ChangesPending()) Poll();
    const uint16_t buttons = mouse.ReportedButtons();
    const int x = mouse.ReportedX(), y = mouse.ReportedY();
    mouse.Interrupt(ax, bx, cx, dx);
    if (mouse.ReportedButtons() != buttons || mouse.ReportedX() != x || mouse.ReportedY() != y) {
      NoteActivity();
    }
    CurrentMachine().poll.mouse_read = true;
    return;
  }
  mouse.Interrupt(ax, bx, cx, dx);
}
