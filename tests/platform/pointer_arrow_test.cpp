#include "platform/screen/pointer_arrow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// A 40 x 30 picture inside rows of 48 pixels, the spare columns standing for memory that is not
// the picture's.
class PointerArrow : public testing::Test {
 protected:
  static constexpr int Width = 40, Height = 30, Pitch = 48;
  static constexpr uint32_t Background = 0xFF123456;
  std::vector<uint32_t> pixels = std::vector<uint32_t>(Pitch * (Height + 2), Background);
  uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * Pitch + x]; }
  void Draw(int x, int y) { DrawPointerArrow(pixels, Pitch, Width, Height, x, y); }
  int Count(uint32_t colour) const {
    return static_cast<int>(std::count(pixels.begin(), pixels.end(), colour));
  }
};

TEST_F(PointerArrow, TipSitsOnThePositionOutlinedInBlack) {
  Draw(10, 5);
  EXPECT_EQ(At(10, 5), PointerOutline);
  EXPECT_EQ(At(9, 5), Background);
  EXPECT_EQ(At(10, 4), Background);
  EXPECT_EQ(At(11, 8), PointerFill);
  EXPECT_GT(Count(PointerFill), 20);
  EXPECT_EQ(At(10 + PointerArrowWidth - 1, 5), Background);  // the right of the tip is clear
}

// At the screen's edges the arrow is cut off and nothing outside the picture is touched.
TEST_F(PointerArrow, IsClippedToThePicture) {
  Draw(Width - 3, Height - 4);
  Draw(-5, -8);
  for (int y = 0; y < Height + 2; ++y) {
    for (int x = 0; x < Pitch; ++x) {
      if (x >= Width || y >= Height) {
        EXPECT_EQ(At(x, y), Background) << x << "," << y;
      }
    }
  }
  EXPECT_EQ(At(Width - 3, Height - 4), PointerOutline);
}

}  // namespace
