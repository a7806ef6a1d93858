// The button bar along the bottom of the main window, and the pointer commands it gives.
#pragma once

#include <cstdint>

#include "toolkit/panels.h"

// The button whose click gives `code`, 1 to 7, or NoButton.
inline constexpr int16_t NoButton = 0;
int16_t ButtonFor(uint8_t code);

// Draws button `index` (1 to 7) raised or pressed, and sets Command back to NoCommand: drawing a
// command's button is what takes its code off Command.
void DrawButton(int16_t index, int16_t raised);
// DrawButton for all seven, raised: every pending command is taken.
void RaiseAllButtons();
void DrawButtonBar();
void PollPointer();
void ResetPointerCell();

// The steps both pointer polls (the button bar's and the quit dialog's) take on PointerRegs.
void PollMouse();        // function 3: buttons and position into PointerRegs
void TakePointerCell();  // PointerCol and PointerRow from PointerRegs' position
bool LeftButtonAlone();  // the buttons word is exactly 1
