// The whole machine back to the state the program loads in: the PC's devices (ResetPlatform), the
// mouse calls' words, the key-or-click wait's baseline and the game's variables. A test, the
// fuzzer or a benchmark starts each run from here.
#pragma once

void PowerOn();
