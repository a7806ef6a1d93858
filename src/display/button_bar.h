// The button bar along the bottom of the main window, and the pointer commands it gives.
#pragma once

#include <cstdint>

#include "toolkit/panels.h"

struct MouseRegisters {
  uint16_t function, buttons, x, y;
};

extern uint16_t PointerCol;
extern uint16_t PointerRow;
extern MouseRegisters PointerRegs;

void DrawButton(int16_t index, int16_t raised);
void RaiseAllButtons();
void DrawButtonBar();
void PollPointer();
void ResetPointerCell();

// The steps both pointer polls (the button bar's and the quit dialog's) take on PointerRegs.
void PollMouse();         // function 3: buttons and position into PointerRegs
void TakePointerCell();   // PointerCol and PointerRow from PointerRegs' position
bool LeftButtonAlone();   // the buttons word is exactly 1
