// What the game needs of a Wayland compositor beyond SDL: a seat, its keyboard and pointer. SDL's
// own Wayland start-up crashes on a compositor that offers none (as a headless one may), so the
// game asks first and, where there is none, says so in one line.
#pragma once

#include <string>
#include <string_view>

// Whether SDL's video start-up reaches its Wayland driver: `drivers` is SDL_VIDEODRIVER's
// comma-separated list, empty for SDL's own order (X11, then Wayland); `x_display` whether DISPLAY
// is set, without which X11 is passed over.
bool ReachesWayland(std::string_view drivers, bool x_display);

// Why the Wayland compositor the game would connect to cannot have its window; empty when none
// answers (SDL then says so itself) or the one that does offers a seat.
std::string SeatlessCompositor();
