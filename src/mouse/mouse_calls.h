// The only code that talks to the mouse driver.
#pragma once

#include <cstdint>

// ReadClick's value when no click was made; no click can produce it (at most 79 + 59 = 138).
inline constexpr uint16_t NoClick = 0xFFFF;

void MouseCall(uint16_t& ax, uint16_t& bx, uint16_t& cx, uint16_t& dx);
void ShowPointer();
void HidePointer();
uint16_t ReadClick();
