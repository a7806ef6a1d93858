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

// Yields to the browser until corvane_wake is called (an ASYNCIFY import).
void corvane_wait_for_input();
void corvane_wake();

// The speaker: tones sound at least `lead_ms` after they are stamped (more when the page's timers
// have lately been late), each change eased over `ramp_ms`; after `rest_ms` of silence the audio
// device is let go until the next tone.
void corvane_speaker_open(double lead_ms, double ramp_ms, double rest_ms, double level);
// From `at_ms` (page time, performance.now()'s clock) the speaker sounds `hz`, 0 for off.
void corvane_speaker_change(double at_ms, int hz);

// A text the game drew at (x, y), for the page's screen reader mirror.
void corvane_text_drawn(int x, int y, const char* text, std::size_t length);

void corvane_console_write(const char* text, std::size_t length);
// The run's recording, `length` bytes of text, for the page to offer as a file.
void corvane_recording_ready(const char* text, std::size_t length);
// The run is over with `code`: the page says so and offers to start again.
void corvane_game_ended(int code);
}
