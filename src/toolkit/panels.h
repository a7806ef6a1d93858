// The window frame, panels and bevelled outlines every screen is drawn from.
#pragma once

#include <cstdint>

// The raised flag of DrawBevel and DrawButton.
inline constexpr int16_t Raised = 1;
inline constexpr int16_t Pressed = 0;

void DrawBevel(int x, int y, int w, int h, int16_t raised);
void DrawPanel(int x, int y, int w, int h, int fill, int16_t rings);
void DrawWindowFrame();
// The outline of the window frame's close box, raised, as the frame draws it.
void DrawCloseBoxOutline();
