// The page's side of the web host, written in JavaScript (web_glue.js).
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {

// The canvas with id "screen", drawn from `pixels` (RGBA, width x height). 0 when there is none.
int corvane_canvas_open(const uint32_t* pixels, int width, int height);
// Shows that rectangle of the pixels.
void corvane_canvas_put(int x, int y, int width, int height);
// Leaves the canvas black.
void corvane_canvas_close();
// A page point in canvas pixels (width x height of them); nonzero when it lies on the canvas.
int corvane_canvas_point(long client_x, long client_y, int width, int height, int* x, int* y);

// Yields to the browser until corvane_wake is called, or `timeout_ms` has passed when that is not
// negative (an ASYNCIFY import).
void corvane_wait_for_input(int timeout_ms);
void corvane_wake();

// The speaker, a square wave whose every change is eased over `ramp_ms`; it can sound once the
// player has pressed a key or clicked.
void corvane_speaker_open(double ramp_ms, double level);
// The audio clock in seconds, or a negative value while nothing can sound (no key or click yet, or
// muted). `hidden`: the page is not shown; `silenced`: it was muted since the last call, which cut
// off any tone.
double corvane_speaker_clock(int* hidden, int* silenced);
// Hands on one change, centred on audio time `at_s`: `edge` is a SpeakerSchedule::Edge. Every
// change scheduled from `cancel_from_s` on (when not negative) is dropped first. After
// `rest_after_ms` (when not negative) with no change meanwhile, the device rests.
void corvane_speaker_change(int edge, double at_s, int hz, double rest_after_ms,
                            double cancel_from_s);

// Whether the page hands the game its controllers' presses, each through corvane_pad_pressed
// (web_host.cpp) with the button's index in the standard gamepad layout.
void corvane_pads_listen(int on);

// What the game tells a screen reader (Tell, ListenToTold): its lines, one a line, told at game
// clock `ms`.
void corvane_told(const char* lines, std::size_t length, double ms);

void corvane_console_write(const char* text, std::size_t length);
// The run's recording, kept by the page as it is written: a new one; `length` more bytes of it,
// 0 when the page keeps no more (it is full); the recording stopped, its first `whole_bytes` kept;
// and the recording whole, for the page to offer as a file.
void corvane_recording_open();
int corvane_recording_write(const char* data, std::size_t length);
void corvane_recording_stopped(double whole_bytes);
void corvane_recording_ready();
// The run is over with `code`: the page says so and offers to start again.
void corvane_game_ended(int code);
}
