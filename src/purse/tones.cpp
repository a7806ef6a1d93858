/*
 * Plays each tone to its end before returning: WarningTone(10) takes 610 ms, Chirp(10, 10) 20 ms.
 */
#include "purse/tones.h"

#include "platform/console.h"

void WarningTone(uint16_t first_ms) {
  Sound(2000);
  Delay(first_ms);
  NoSound();
  Sound(2500);
  Delay(600);
  NoSound();
}

void Chirp(uint16_t high_ms, uint16_t low_ms) {
  Sound(8000);
  Delay(high_ms);
  Sound(3000);
  Delay(low_ms);
  NoSound();
}
