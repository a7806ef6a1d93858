// The key-latency figure's keys sent to a bare Xlib window instead of the game's: what the X
// server's own delivery costs, so that the desktop host's share can be told apart. Prints
// "keysym time" per key, as corvane-bench-key-latency prints its codes; Esc ends the run.
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstdio>

#include "monotonic_ns.h"

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 1;
  const Window window =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 640, 480, 0, 0, 0);
  XStoreName(display, window, "Corvane Version 3");  // found as the game's window is found
  XSelectInput(display, window, KeyPressMask);
  XMapWindow(display, window);
  XFlush(display);
  for (KeySym key = NoSymbol; key != XK_Escape;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type != KeyPress) continue;
    const long long arrived = MonotonicNs();
    key = XLookupKeysym(&event.xkey, 0);
    std::printf("%lu %lld\n", key, arrived);
    std::fflush(stdout);
  }
  XCloseDisplay(display);
  return 0;
}
