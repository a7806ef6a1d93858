// DrawBevel, DrawPanel and DrawWindowFrame: their pixels and the drawing state they leave.
#include "toolkit/panels.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/case_names.h"
#include "support/headless_test.h"
#include "toolkit/screen_probe.h"

namespace {

// None of the colours expected from the routines is 9, so a pixel of 9 has not been drawn over.
constexpr int Backdrop = 9;  // what the routines find on the screen, to see what they leave alone

class PanelsTest : public HeadlessTest {
 protected:
  // FillScreen changes the fill pattern, so fill colour 5 is set after it. Drawing colour 12 and
  // fill 5 are known marks that show which state a routine changes or keeps.
  void SetUp() override {
    HeadlessTest::SetUp();
    OpenScreen();
    FillScreen(Backdrop);
    SetColor(12);
    SetFillPattern(SolidFill, 5);
  }
};

// Width and height are distances to the last column and row, not pixel counts: x 100 with w 10
// covers columns 100 to 110.
struct BevelCase {
  const char* name;
  int x, y, w, h;
  int16_t raised;
  int first, second;  // top and left, then bottom and right
};

class DrawBevelCases : public PanelsTest, public ::testing::WithParamInterface<BevelCase> {};

TEST_P(DrawBevelCases, OutlinesTheRectangleAndLeavesTheSecondColour) {
  const BevelCase& c = GetParam();
  DrawBevel(c.x, c.y, c.w, c.h, c.raised);
  const int right = c.x + c.w, bottom = c.y + c.h;
  for (int y = c.y - 1; y <= bottom + 1; ++y) {
    for (int x = c.x - 1; x <= right + 1; ++x) {
      const bool second =
          (y == bottom || x == right) && x >= c.x && y >= c.y && x <= right && y <= bottom;
      const bool first =
          !second && (y == c.y || x == c.x) && x <= right && y <= bottom && x >= c.x && y >= c.y;
      const int want = second ? c.second : first ? c.first : Backdrop;
      ASSERT_EQ(GetPixel(x, y), want) << "at (" << x << ", " << y << ")";
    }
  }
  EXPECT_EQ(GetColor(), c.second);
  EXPECT_EQ(GetFillColor(), 5);
  EXPECT_EQ(GetTextFont(), DefaultFont);
}

// With a height or width of 0 the two opposite sides coincide and the second colour covers both:
// FlatRaised is one row of 0 from x 200 to 207.
INSTANTIATE_TEST_SUITE_P(Shapes, DrawBevelCases,
                         ::testing::Values(BevelCase{"Raised", 100, 100, 10, 5, Raised, 15, 0},
                                           BevelCase{"Pressed", 100, 100, 10, 5, Pressed, 0, 15},
                                           BevelCase{"FlatRaised", 200, 50, 7, 0, Raised, 15, 0},
                                           BevelCase{"ThinPressed", 200, 50, 0, 7, Pressed, 0, 15},
                                           BevelCase{"AnyNonZeroIsRaised", 300, 300, 1, 1,
                                                     int16_t{-3}, 15, 0}),
                         ByName);

struct PanelCase {
  const char* name;
  int x, y, w, h, fill;
  int16_t rings;
};

// Which pixels a ring of inset d covers: its four lines, end points included.
bool OnRing(const PanelCase& c, int d, int x, int y) {
  const int left = c.x + d, right = c.x + c.w - d, top = c.y + d, bottom = c.y + c.h - d;
  const auto between = [](int v, int a, int b) {
    return v >= std::min(a, b) && v <= std::max(a, b);
  };
  return ((y == top || y == bottom) && between(x, left, right)) ||
         ((x == left || x == right) && between(y, top, bottom));
}

class DrawPanelCases : public PanelsTest, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(DrawPanelCases, FillsTheBarAndRulesItsRingsInTheDrawingColour) {
  const PanelCase& c = GetParam();
  DrawPanel(c.x, c.y, c.w, c.h, c.fill, c.rings);
  // Rings inset past the middle cross over and may reach outside the bar.
  const int margin = 2 * std::max<int>(c.rings, 0) + 2;
  for (int y = c.y - margin; y <= c.y + c.h + margin; ++y) {
    for (int x = c.x - margin; x <= c.x + c.w + margin; ++x) {
      const bool inside = x >= c.x && y >= c.y && x <= c.x + c.w && y <= c.y + c.h;
      int want = inside ? c.fill : Backdrop;
      // Rings sit at insets 3, 5, 7 and so on, leaving one pixel of fill between neighbours. They
      // override the backdrop as well as the fill, and a count of 0 or less draws none.
      for (int k = 1; k <= c.rings; ++k) want = OnRing(c, 2 * k + 1, x, y) ? 12 : want;
      ASSERT_EQ(GetPixel(x, y), want) << "at (" << x << ", " << y << ")";
    }
  }
  EXPECT_EQ(GetFillColor(), c.fill);
  EXPECT_EQ(GetColor(), 12);
}

INSTANTIATE_TEST_SUITE_P(Rings, DrawPanelCases,
                         ::testing::Values(PanelCase{"AboutBoxPanel", 150, 80, 290, 300, 0, 0},
                                           PanelCase{"NegativeRingsNone", 20, 20, 30, 20, 2, -4},
                                           PanelCase{"OneRing", 20, 20, 30, 20, 3, 1},
                                           PanelCase{"ThreeRings", 20, 20, 30, 20, 3, 3},
                                           PanelCase{"RingsCrossingOver", 40, 40, 12, 10, 4, 6}),
                         ByName);

// The frame is checked as a set of rectangles, untouched areas first, because a stray line would
// show there.
TEST_F(PanelsTest, WindowFrameDrawsItsStripBordersAndCloseBox) {
  DrawWindowFrame();
  const Framebuffer& s = ScreenPixels();
  // Untouched: above row 9, left of column 10, right of column 621, and the client area.
  EXPECT_TRUE(AreaIs(s, 0, 0, 639, 8, Backdrop));
  EXPECT_TRUE(AreaIs(s, 0, 9, 9, 479, Backdrop));
  EXPECT_TRUE(AreaIs(s, 622, 9, 639, 479, Backdrop));
  // Column 621 is split in three: backdrop at row 9, blue in rows 10 to 28, backdrop again below.
  EXPECT_TRUE(AreaIs(s, 621, 9, 621, 9, Backdrop));
  EXPECT_TRUE(AreaIs(s, 621, 29, 621, 479, Backdrop));
  EXPECT_TRUE(AreaIs(s, 11, 29, 619, 478, Backdrop));
  // Grey borders; the strip's bar shows one blue column outside the right border.
  EXPECT_TRUE(AreaIs(s, 10, 9, 620, 9, 7));
  EXPECT_TRUE(AreaIs(s, 10, 9, 10, 479, 7));
  EXPECT_TRUE(AreaIs(s, 620, 9, 620, 479, 7));
  EXPECT_TRUE(AreaIs(s, 10, 28, 620, 28, 7));
  EXPECT_TRUE(AreaIs(s, 10, 479, 620, 479, 7));
  EXPECT_TRUE(AreaIs(s, 621, 10, 621, 28, 1));
  // These four blue pieces surround the close box: left of it, above, right and below. With the
  // box they make up the strip's interior, x 11 to 619 and y 10 to 27.
  EXPECT_TRUE(AreaIs(s, 11, 10, 602, 27, 1));
  EXPECT_TRUE(AreaIs(s, 603, 10, 619, 11, 1));
  EXPECT_TRUE(AreaIs(s, 618, 12, 619, 27, 1));
  EXPECT_TRUE(AreaIs(s, 603, 25, 619, 27, 1));
  // The close box: raised outline x 603-617, y 12-24, grey face, black "X".
  EXPECT_TRUE(AreaIs(s, 603, 12, 616, 12, 15));
  // The light lines stop one pixel short, at x 616 and y 23, because the dark ones own the shared
  // corners, as in DrawBevel.
  EXPECT_TRUE(AreaIs(s, 603, 12, 603, 23, 15));
  EXPECT_TRUE(AreaIs(s, 603, 24, 617, 24, 0));
  EXPECT_TRUE(AreaIs(s, 617, 12, 617, 24, 0));
  EXPECT_TRUE(AreaIs(s, 604, 13, 616, 14, 7));
  // TextIs checks the whole character cell, so the grey around the strokes is verified along with
  // the ink.
  EXPECT_TRUE(TextIs(s, 607, 15, "X", 0, 7));
  EXPECT_TRUE(AreaIs(s, 615, 15, 616, 23, 7));
  // The state left behind is that of the close box, drawn last: black for the letter and grey for
  // the face.
  EXPECT_EQ(GetColor(), 0);
  EXPECT_EQ(GetFillColor(), 7);
}

}  // namespace
