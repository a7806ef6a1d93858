// The program's entry: start-up, the command loop, the end. Returns the exit code.
#pragma once

inline constexpr int WinningPurse = 200000000;

int RunGame();
// One pass of the command loop: the win test, the pointer and one key, and the command they give.
void RunCommandPass();
