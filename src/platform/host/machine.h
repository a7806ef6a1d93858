// The PC as one value: the state of every part of it. Powering on is making a new one
// (PowerOnMachine, "platform/platform.h"), so no part can outlive a run, and a part added later is
// powered on with the rest. Hosts and tests see it; the game only calls the platform's functions.
#pragma once

#include <cstdint>

#include "platform/host/host.h"
#include "platform/input/key_queue.h"
#include "platform/input/mouse_driver.h"
#include "platform/random.h"
#include "platform/recording/recording.h"
#include "platform/screen/graphics.h"
#include "platform/screen/graphics_kernel.h"
#include "platform/speaker/tone_timeline.h"

// What the previous poll saw, to tell a poll loop that changes nothing.
struct PollState {
  uint64_t activity = 0;
  uint64_t polled_activity = ~uint64_t{0};
  uint64_t polled_generation = 0;
  Framebuffer polled_pixels{};
  bool polled_visible = false;
  bool previous_poll_unchanged = false;
  // Function 3 was called since the keyboard's last poll: the game is watching the mouse.
  bool mouse_read = false;
};

// What was told since the last hand-on, to whom, and the clock it is stamped with.
struct ToldState {
  ToldListener listener;
  Told pending;
  int64_t clock_us = 0;
};

struct Machine {
  GraphicsKernel graphics;
  KeyQueue keys;
  MouseDriver mouse{ScreenWidth, ScreenHeight};
  ToneTimeline speaker;
  RandomNumbers random;
  Recorder recorder;
  PollState poll;
  ToldState told;
};

namespace machine_detail {
extern Machine* current;
// The first machine, made at its first use (a static initialiser may draw before main).
Machine& FirstMachine();
}  // namespace machine_detail

// The machine the game runs on; every free function of the platform (Bar, Delay, Sound, the mouse
// interrupt ...) works on it. Inline: the kernel reaches it for every pixel.
inline Machine& CurrentMachine() {
  Machine* machine = machine_detail::current;
  return machine != nullptr ? *machine : machine_detail::FirstMachine();
}
inline KeyQueue& Keys() { return CurrentMachine().keys; }
