// The game's speaker tones, each a fixed sequence of Sound, Delay and NoSound.
#pragma once

#include <cstdint>

// 2000 Hz for `first_ms`, a break, then 2500 Hz for 600 ms: a refused bet or a pull with no coins.
void WarningTone(uint16_t first_ms);
// 8000 Hz for `high_ms` running straight into 3000 Hz for `low_ms`: an accepted bet, a counted
// coin.
void Chirp(uint16_t high_ms, uint16_t low_ms);
