// Where the game's window goes on a desktop: at the largest whole scale at which the picture and
// the title bar above it fit the work area (the desktop less its panels), inside that area. Thin
// side and bottom borders may fall off its edges; the picture and the title bar may not.
#pragma once

#include <SDL.h>

// What a window manager puts around a window, in pixels.
struct WindowFrame {
  int top = 0, left = 0, bottom = 0, right = 0;
};

// The largest whole scale at which a `width` x `height` screen and the title bar fit; at least 1.
int LargestScale(const SDL_Rect& work_area, const WindowFrame& frame, int width, int height);
// The picture's own rectangle (the window without its frame) for a `width` x `height` screen, at
// `scale` or, when that is 0 or does not fit, the largest scale that does.
SDL_Rect FitWindow(const SDL_Rect& work_area, const WindowFrame& frame, int width, int height,
                   int scale = 0);
