// The contract between the platform and a host, both ways. A host includes this header.
//
// What a host gives the platform: a `Host` ("platform/host/host.h"), installed with SetHost before
// the game runs: the game clock, the waits (Delay, Pump), the seed of the day, the screen's
// opening and closing, the text console. A host in real time derives from RealtimeHost
// ("platform/realtime/realtime_host.h"), which is all of that but the screen and the console,
// and writes only its hooks: take the pending events, nap, wait for the next event, the picture's
// timing and its present. The headless host ("platform/headless/headless_host.h") runs in
// virtual time on a PlaybackClock.
//
// What a host pushes: every input of the player, through TakeInput and nothing else: a key's PC
// codes (PcCodes, "platform/input/pc_keys.h"), a pointer move, a button pressed or let go (as
// ButtonWord numbers them), the focus lost, the window closed. TakeInput writes each one into a
// recording being kept; a host that fed the key queue or the mouse driver directly would leave
// it out.
//
// What a host reads:
// - The picture: ScreenPixels() through Palette(), anew whenever FrameGeneration() has moved;
//   over it the pointer arrow (DrawPointerArrow) at Mouse().PointerX() and PointerY() while
//   Mouse().PointerVisible(). A ShownPicture keeps what went up, and says when it is out of date.
// - The tones: Speaker()'s changes, stamped with the game clock, taken with TakeUntil (or
//   FirstPendingUs, to know when the next one is due) and sounded at their stamp plus a fixed
//   latency. A host that runs for long calls Speaker().KeepHistory(false), or every tone is kept.
// - What the game tells a player who cannot see the screen (ListenToTold, "platform/told.h"), for
//   a screen reader or a voice, if it has one.
// - The end of the run: RunGame() returns its exit code (ProgramExit unwinds to it).
#pragma once

#include "platform/host/host.h"
#include "platform/input/input_event.h"
#include "platform/input/mouse_driver.h"
#include "platform/screen/graphics.h"
#include "platform/screen/pointer_arrow.h"
#include "platform/shown_picture.h"
#include "platform/speaker/tone_timeline.h"

// Every input of the player enters the game here, from every host and from a replayed script
// alike: keys go into the key queue, pointer events into the mouse driver, and a recording being
// kept writes each one down. Close is the desktop's close button (or a quit signal): the run ends
// with code 0. Returns whether the game got anything: a key that gives no code, or finds the key
// buffer full, is lost.
bool TakeInput(const InputEvent& event);

// The mouse driver: a host reads where the pointer is and whether it shows.
MouseDriver& Mouse();
// The speaker's tone timeline: a host takes its changes to sound them.
ToneTimeline& Speaker();
