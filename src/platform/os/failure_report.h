// A start-up failure, in the game's own words: on the standard error, and on Windows in a message
// box too, since a program started from Explorer has no console to show it.
#pragma once

#include <string_view>

// Says "corvane: " and `message` on a line of its own.
void ReportFailure(std::string_view message);
