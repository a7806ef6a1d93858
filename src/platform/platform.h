// The PC's services below the console: the poll, the clock's reading and the mouse interrupt. The
// PC's parts are one value, the machine ("platform/host/machine.h").
#pragma once

#include <cstdint>

// The game clock as the platform reads it. Every reading goes through here, so that a recording
// keeps each jump a real host's clock makes when it catches up with real time. `may_move` when the
// clock may have moved on by itself since: after a wait for input, which a replay makes the same
// way.
int64_t ReadClock(bool may_move = false);

// The mouse driver's software interrupt, as the game's mouse calls reach it.
void MouseInterrupt(uint16_t& ax, uint16_t& bx, uint16_t& cx, uint16_t& dx);

// Every poll of the keyboard or the mouse comes through here. It lets the host wait for the next
// input event only when a few polls in a row have seen nothing change: no pixel, no pointer
// visibility, no key read, no new mouse report, no tone and no delay. A poll loop that found
// nothing and changed nothing would only spin until then.
// The keyboard's polls come here; the mouse's come through function 3. A keyboard poll with no
// function 3 since the previous one is a loop that does not watch the mouse: button changes made
// meanwhile are dropped, and only the buttons' present state is left to read.
void PollInput();
// Something the game can see or hear changed (other than a pixel, which the framebuffer counts).
void NoteActivity();

// A new machine in place of the old, on the same host: empty queues, pointer hidden, silence,
// generator unseeded, nothing registered and the screen closed and black, no recording. Its frame
// generation goes on from the old one's, as hosts compare it with the frame they showed.
void PowerOnMachine();
