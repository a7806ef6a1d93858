// The run's recording in the browser, kept by the page outside the game's memory (which never
// grows): each line is handed to the page as it is written, and the page keeps it up to a bound.
// Past the bound the recording stops at its last whole line, the page says so, and the game
// plays on, as on the desktop when a recording's write fails.
#pragma once

#include <cstdio>

// A stream whose writes go to the page's store; nullptr if none could be made.
std::FILE* OpenPageRecording();
// Writes out what the stream still holds and offers the recording to save.
void OfferPageRecording(std::FILE* file);
