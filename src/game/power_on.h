// The whole machine back to the state the program loads in: a new PC (PowerOnMachine) and a new
// game state, the mouse calls' words and the key-or-click wait's baseline with it. A test, the
// fuzzer or a benchmark starts each run from here.
#pragma once

void PowerOn();
