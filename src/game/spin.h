// One pull of the lever: the lever and reel animations, the payout and the count-up.
#pragma once

#include <cstdint>

void PullSlot();
// How many of the four reels show the same symbol as reel i (1 to 4), reel i included.
int MatchCount(int i);
// The payout multiplier of the current reels: 20, 15, 10, 5, 2 or 0.
int PayoutMultiplier();
void SettleSpin();
void CountUpWinnings(int16_t n);
