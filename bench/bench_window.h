// The benchmarks that measure the desktop host run in the game's own window, opened as the game
// opens it.
#pragma once

#include <functional>

// Opens the screen on the installed host and runs `body` in it. Returns the exit code: 0, or what
// a failed start-up or a close request from the desktop ended it with.
int RunInGameWindow(const std::function<void()>& body);
