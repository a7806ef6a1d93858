// What the game needs of an X display beyond SDL: ending in a line of its own when the connection
// breaks, whether a window manager runs, and the frame a window manager will put around a window.
#pragma once

#include <SDL.h>

// Whether an X server answers on DISPLAY, as SDL's X11 driver asks before it takes the display.
// The connection that asked stays open until ReleaseXServer(): an X server whose last client
// leaves starts afresh (as Xvfb and a bare X session do), and refuses the connections SDL's
// driver opens meanwhile, which would pass the display over.
bool XServerAnswers();
void ReleaseXServer();

// When the X connection breaks, `before_exit` runs, one line says the display is gone, and the
// program exits with 1. Xlib's own handler would print its own line and exit at once, with the
// audio thread still rendering from what the exit handlers free. Call it on the main thread: a
// break found on another thread leaves that thread waiting for the main one to find it too.
void OnDisplayLost(void (*before_exit)(void* context), void* context);

// An X server without a window manager: nobody frames, places or resizes the window but the game.
bool BareXServer(SDL_Window* window);
// The bits a pixel of the window's X screen; 0 when it is not on X.
int ScreenDepth(SDL_Window* window);
// Asks the window manager for the frame it will give a window not yet shown (SDL takes the answer
// as an event and reports it from SDL_GetWindowBordersSize).
void RequestFrameExtents(SDL_Window* window);
