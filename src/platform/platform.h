// The platform's shared state: what every host feeds and reads, and what tests inspect.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/key_queue.h"
#include "platform/mouse_driver.h"
#include "platform/tone_timeline.h"

KeyQueue& Keys();
MouseDriver& Mouse();
ToneTimeline& Speaker();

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

// Tests: Random returns these values (each taken modulo its n) before it draws from the generator.
void ScriptRandom(std::vector<uint16_t> values);
// Back to the power-on state: empty queues, pointer hidden, silence, generator unseeded.
void ResetPlatform();
