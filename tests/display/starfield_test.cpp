// The starfield: 2000 pixels over the client area, never black.
#include "display/starfield.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "support/headless_test.h"

namespace {

using Starfield = HeadlessTest;

constexpr int Stars = 2000;

TEST_F(Starfield, DrawsTwoThousandPixelsWhereAndHowTheRandomNumbersSay) {
  OpenScreen();
  // Star s: x 13 + s mod 600, one of four rows from y 30 to 449, colour 1 + s mod 15.
  constexpr int rows[] = {0, 140, 280, 419};
  std::vector<uint16_t> values;
  for (int s = 0; s < Stars; ++s) {
    values.insert(values.end(),
                  {static_cast<uint16_t>(s % 600), static_cast<uint16_t>(rows[s / 600]),
                   static_cast<uint16_t>(s % 15)});
  }
  ScriptRandom(values);
  DrawStarfield();

  int lit = 0;
  for (const uint8_t pixel : ScreenPixels()) lit += pixel != 0 ? 1 : 0;
  EXPECT_EQ(lit, Stars);
  for (int s = 0; s < Stars; ++s) {
    ASSERT_EQ(GetPixel(13 + s % 600, 30 + rows[s / 600]), 1 + s % 15) << "star " << s;
  }
  EXPECT_EQ(GetColor(), 1 + (Stars - 1) % 15);
  EXPECT_EQ(GetFillColor(), 1 + (Stars - 1) % 15);
}

TEST_F(Starfield, StaysInsideTheClientArea) {
  OpenScreen();
  DrawStarfield();
  int lit = 0;
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x < ScreenWidth; ++x) {
      if (GetPixel(x, y) == 0) continue;
      ++lit;
      ASSERT_TRUE(x >= 13 && x <= 612 && y >= 30 && y <= 449) << x << ", " << y;
    }
  }
  EXPECT_GT(lit, Stars * 9 / 10);  // a few may share a spot
  EXPECT_LE(lit, Stars);
}

}  // namespace
