// What the game needs of a Wayland compositor beyond SDL: a seat, its keyboard and pointer. SDL's
// own Wayland start-up crashes on a compositor that offers none (as a headless one may), so the
// game asks first and, where there is none, says so in one line.
#pragma once

#include <string>
#include <string_view>

// Whether SDL's video start-up reaches its Wayland driver: `drivers` is SDL_VIDEODRIVER's
// comma-separated list, empty for SDL's own order (X11, then Wayland); `x_answers` says whether an
// X server answers on DISPLAY, without which SDL passes X11 over (DISPLAY set or not). It is asked
// only where X11 comes before Wayland.
bool ReachesWayland(std::string_view drivers, bool (*x_answers)());

// Why the Wayland compositor the game would connect to cannot have its window; empty when none
// answers (SDL then says so itself) or the one that does offers a seat.
std::string SeatlessCompositor();
