// The host's sleep while a Delay's deadline is far: the game clock wakes it WakeEarlyUs before
// the deadline and spins the rest, so a nap may overshoot by no more than that.
#pragma once

#include <cstdint>

// Sleeps for about `us` microseconds (up to GameClock::MaxNapUs).
void Nap(int64_t us);
