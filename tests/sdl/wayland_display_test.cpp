/*
 * Checks that ReachesWayland goes through the driver names in order, matching whole names in any
 * letter case, and passes over X11 where no X server answers.
 */
#include "platform/sdl/wayland_display.h"

#include <gtest/gtest.h>

namespace {

TEST(WaylandDisplay, ReachedInTheOrderSdlTriesItsDrivers) {
  const struct {
    const char* drivers;
    bool x_answers;
    bool reaches;
  } cases[] = {
      {"", true, false},  // SDL's order: X11 first, passed over where no X server answers
      {"", false, true},
      {"wayland", true, true},
      {"Wayland", true, true},
      {"x11", false, false},
      {"x11", true, false},
      {"x11,wayland", true, false},
      {"x11,wayland", false, true},
      {"wayland,x11", true, true},
      {"kmsdrm,wayland", true, true},
      {"waylandx", false, false},
      {"dummy", false, false},
  };
  for (const auto& c : cases) {
    // The plus makes plain function pointers of the captureless lambdas, so both branches have one
    // type.
    const auto answers = c.x_answers ? +[] { return true; } : +[] { return false; };
    EXPECT_EQ(ReachesWayland(c.drivers, answers), c.reaches)
        << '"' << c.drivers << "\" with" << (c.x_answers ? "" : "out") << " an X server";
  }
}

}  // namespace
