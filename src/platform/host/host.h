// The host port: everything a host (desktop, browser, tests) is to the platform and takes from
// it, both ways, in one header. Only hosts link it; the game cannot see it.
//
// What a host gives: a `Host`, installed with SetHost before the game runs: the game clock, the
// waits (Delay, Pump), the seed of the day, the screen's opening and closing, the text console.
// A host in real time derives from RealtimeHost ("platform/realtime/realtime_host.h"), which is
// all of that but the screen and the console, and writes only its hooks. The headless host
// ("platform/headless/headless_host.h") runs in virtual time on a PlaybackClock.
//
// What a host pushes: every input of the player, through TakeInput and nothing else.
//
// What a host reads, all declared here or in the headers this one includes:
// - The picture: ScreenPixels() through Palette(), anew whenever FrameGeneration() has moved;
//   over it the pointer arrow (DrawPointerArrow) at Mouse().PointerX() and PointerY() while
//   Mouse().PointerVisible(). A ShownPicture keeps what went up, and says when it is out of date.
// - The tones: Speaker()'s changes, stamped with the game clock, taken with TakeUntil (or
//   FirstPendingUs, to know when the next one is due) and sounded at their stamp plus a fixed
//   latency. The speaker keeps them all too only for a host whose KeepsToneHistory says so.
// - What the game tells a player who cannot see the screen (ListenToTold, below).
// And the end of the run, which its main sees: RunGame() ("game/command_loop.h") returns its exit
// code, as a ProgramExit ("platform/console.h") unwinds to it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/input_event.h"
#include "platform/input/mouse_driver.h"
#include "platform/screen/graphics.h"
#include "platform/screen/pointer_arrow.h"
#include "platform/speaker/tone_timeline.h"

class Host {
 public:
  virtual ~Host() = default;

  // The game clock in microseconds, as a change of tone is stamped with it (a real-time host may
  // first catch it up with real time).
  virtual int64_t Clock() = 0;
  // Moves the game clock on by `ms` and returns once it is reached, keeping input flowing into the
  // key queue and the mouse driver, and the screen presented.
  virtual void Delay(uint16_t ms) = 0;
  // Takes pending input into the key queue and the mouse driver. When `idle` is set and nothing
  // new has come, waits for the next input event (a poll loop cannot change anything before then).
  virtual void Pump(bool idle) = 0;
  // Seed for Randomize: the time of day.
  virtual uint32_t TimeOfDaySeed() = 0;
  // Whether the speaker keeps every tone it is given, for the host to read back (a host that runs
  // for long sounds them and keeps none).
  virtual bool KeepsToneHistory() const = 0;

  // Display. Whether a screen can be had here at all, and when not, why not (for the user).
  virtual bool CanOpenScreen(std::string& why) = 0;
  // The display adapter DetectGraph reports where a screen can be had.
  virtual ScreenAdapter Adapter() const { return {VGA, VGAHi}; }
  // Opens the 640 x 480 screen. On failure returns false and says why in `why`.
  virtual bool OpenScreen(std::string& why) = 0;
  virtual void CloseScreen() = 0;
  // Start-up found no screen: tells the user why, in the host's own way.
  virtual void ReportNoScreen(std::string_view why) = 0;

  // Text console.
  virtual void ConsoleWrite(std::string_view text) = 0;
  virtual void ConsoleReadLine() = 0;
};

// The host the machine talks to. Set by the entry (or a test) before the game runs; it stays
// through every power-on.
void SetHost(Host* host);
Host& CurrentHost();

// Every input of the player enters the game here, from every host and from a replayed script
// alike: a key's PC codes (PcCodes, "platform/input/pc_keys.h"), a pointer move, a button pressed
// or let go (as ButtonWord numbers them), the focus lost, the window closed. Keys go into the key
// queue, pointer events into the mouse driver, and a recording being kept writes each one down (a
// host that fed the key queue or the mouse driver directly would leave it out). Close is the
// desktop's close button (or a quit signal): the run ends with code 0. Returns whether the game
// got anything: a key that gives no code, or finds the key buffer full, is lost.
bool TakeInput(const InputEvent& event);

// The mouse driver: a host reads where the pointer is and whether it shows (and moves it through
// TakeInput alone).
const MouseDriver& Mouse();
// The speaker's tone timeline: a host takes its changes to sound them.
ToneTimeline& Speaker();

// What a screen shows: the frame as of one generation and the pointer where it was drawn, and when
// that picture went up. Both hosts' screens keep one to know when a new picture is wanted.
struct ShownPicture {
  uint64_t generation = 0;
  bool pointer = false;
  int x = 0, y = 0;
  int64_t at_us = 0;

  // The frame or the pointer has changed since. A screen whose pointer may not show yet (the page's
  // pointer has not come over it) passes `pointer_allowed` false.
  bool Outdated(bool pointer_allowed = true) const;
  // The pointer as it is now went up at `now_us`.
  void TakePointer(int64_t now_us, bool pointer_allowed = true);
};

// The lines the game told ("platform/told.h") at one instant of the game clock, in the order drawn.
struct Told {
  std::vector<std::string> lines;
  int64_t ms = 0;
  // Every line is a status: a voice may cut it off for the next telling.
  bool passing = true;
};

using ToldListener = std::function<void(const Told&)>;
// Null stops it. A power-on stops it too: a host listens from its screen's opening.
void ListenToTold(ToldListener listener);

// A telling as one text for a voice: its lines as sentences.
std::string SpokenText(const Told& told);
