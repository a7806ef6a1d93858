/*
 * Checks FitWindow, which picks a whole-number scale for a 640 x 480 picture and centres it with
 * its frame in the work area. A table covers the largest scale that fits, and a second test a
 * scale asked for.
 */
#include "platform/sdl/window_fit.h"

#include <gtest/gtest.h>

namespace {

struct FitCase {
  const char* what;
  SDL_Rect work_area;
  WindowFrame frame;
  SDL_Rect expected;
};

constexpr WindowFrame Openbox{20, 1, 5, 1};

// On 2560 x 1440, 3x needs 1440 + 20 rows and fails, so 2x is taken: y is (1440 - 960 - 25) / 2,
// rounded down to 227, plus the title bar's 20, which makes 247. The side and bottom borders do
// not count for the fit, and 1x is the least.
const FitCase FitCases[] = {
    {"2560 x 1440: 3x would push the title bar off",
     {0, 0, 2560, 1440},
     Openbox,
     {640, 247, 1280, 960}},
    {"2700 x 1500: 3x fits with its title bar", {0, 0, 2700, 1500}, Openbox, {390, 37, 1920, 1440}},
    {"1280 x 960: the title bar leaves no room for 2x",
     {0, 0, 1280, 960},
     Openbox,
     {320, 247, 640, 480}},
    {"1920 x 1080 above a 48 px panel", {0, 0, 1920, 1032}, Openbox, {320, 43, 1280, 960}},
    {"a panel on the top and the left", {60, 30, 1860, 1050}, Openbox, {350, 82, 1280, 960}},
    {"1280 x 980: the side borders fall off, the picture stays whole",
     {0, 0, 1280, 980},
     Openbox,
     {0, 20, 1280, 960}},
    {"640 x 480: the bottom falls off, the title bar stays",
     {0, 0, 640, 480},
     Openbox,
     {0, 20, 640, 480}},
    {"no frame at all", {0, 0, 1920, 1080}, {}, {320, 60, 1280, 960}},
};

TEST(WindowFit, LargestScaleWhosePictureAndTitleBarFitInsideTheWorkArea) {
  for (const FitCase& c : FitCases) {
    SCOPED_TRACE(c.what);
    const SDL_Rect got = FitWindow(c.work_area, c.frame, 640, 480);
    EXPECT_EQ(got.x, c.expected.x);
    EXPECT_EQ(got.y, c.expected.y);
    EXPECT_EQ(got.w, c.expected.w);
    EXPECT_EQ(got.h, c.expected.h);
  }
}

TEST(WindowFit, AScaleAskedForIsTakenUpToTheLargestThatFits) {
  const SDL_Rect area{0, 0, 1920, 1032};
  EXPECT_EQ(LargestScale(area, Openbox, 640, 480), 2);
  const SDL_Rect one = FitWindow(area, Openbox, 640, 480, 1);
  EXPECT_EQ(one.w, 640);
  EXPECT_EQ(one.h, 480);
  EXPECT_EQ(one.x, 640);
  const SDL_Rect capped = FitWindow(area, Openbox, 640, 480, 5);
  EXPECT_EQ(capped.w, 1280);
  EXPECT_EQ(capped.h, 960);
}

}  // namespace
