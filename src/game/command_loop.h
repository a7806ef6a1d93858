// The program's entry: start-up, the command loop, the end. Returns the exit code.
#pragma once

inline constexpr int WinningPurse = 200000000;

int RunGame();
