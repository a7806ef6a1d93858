// The window frame, panels and bevelled outlines every screen is drawn from.
#pragma once

#include <cstdint>

void DrawBevel(int x, int y, int w, int h, int16_t raised);
void DrawPanel(int x, int y, int w, int h, int fill, int16_t rings);
void DrawWindowFrame();
