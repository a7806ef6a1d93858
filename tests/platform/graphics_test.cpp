// The graphics kernel: its drawing operations and clipping against exact pixels, the drawing
// state, the frame generation, and opening and closing the screen.
#include "platform/screen/graphics.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "support/headless_test.h"
#include "toolkit/builtin_images.h"

namespace {

// Ink and Fill differ from each other and from black, so an operation that draws with the wrong
// one of the two shows up as a difference.
constexpr int Ink = 14;
constexpr int Fill = 9;

// What one drawing should leave on a black screen: '#' in the expected colour inside a region
// whose top-left pixel is (x, y); black everywhere else.
struct Picture {
  // The corner may be any pixel of the screen. Rows may differ in length, and a picture without
  // rows stands for a screen left wholly black.
  int x, y;
  std::vector<std::string> rows;
  int color = Ink;
};

struct DrawCase {
  const char* name;
  // The drawing is kept as a function, because it has to run after the test has cleared the screen
  // and set the colours for its case.
  std::function<void()> draw;
  Picture expected;
};

Picture Row(int x, int y, int length, int color = Ink) {
  return {x, y, {std::string(length, '#')}, color};
}

// Every pixel of the screen that differs from the picture, as "(x,y)=colour".
std::vector<std::string> Differences(const Picture& picture) {
  // The whole screen is compared, not just the picture's region, so stray pixels are reported as
  // well as missing ones. An empty result means an exact match.
  std::vector<std::string> wrong;
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x < ScreenWidth; ++x) {
      const int row = y - picture.y, col = x - picture.x;
      // Pixels above or left of the region give a negative row or col. The row is checked before
      // rows[row] is used for its length; changing that order would index outside the vector.
      const bool inside = row >= 0 && row < static_cast<int>(picture.rows.size()) && col >= 0 &&
                          col < static_cast<int>(picture.rows[row].size());
      const int expected = inside && picture.rows[row][col] == '#' ? picture.color : 0;
      if (GetPixel(x, y) != expected) {
        wrong.push_back("(" + std::to_string(x) + "," + std::to_string(y) +
                        ")=" + std::to_string(GetPixel(x, y)));
      }
    }
  }
  return wrong;
}

class Graphics : public HeadlessTest {
 protected:
  // Each test starts on an open screen with Ink for lines and text and a solid Fill for bars. The
  // base set-up runs first, since OpenScreen needs what it prepares.
  void SetUp() override {
    HeadlessTest::SetUp();
    OpenScreen();
    SetColor(Ink);
    SetFillPattern(SolidFill, Fill);
  }
};

TEST_F(Graphics, OperationsDrawExactlyTheirPixelsAndClipAtTheScreenEdge) {
  const std::vector<DrawCase> cases = {
      {"horizontal line", [] { Line(10, 10, 14, 10); }, Row(10, 10, 5)},
      {"line drawn backwards", [] { Line(14, 10, 10, 10); }, Row(10, 10, 5)},
      {"vertical line", [] { Line(3, 7, 3, 9); }, {3, 7, {"#", "#", "#"}}},
      {"single point line", [] { Line(5, 5, 5, 5); }, {5, 5, {"#"}}},
      {"diagonal line", [] { Line(0, 0, 3, 3); }, {0, 0, {"#...", ".#..", "..#.", "...#"}}},
      {"shallow line", [] { Line(0, 0, 4, 2); }, {0, 0, {"#....", ".##..", "...##"}}},
      {"steep line", [] { Line(0, 0, 1, 3); }, {0, 0, {"#.", "#.", ".#", ".#"}}},
      {"line from off screen", [] { Line(-3, 0, 2, 0); }, Row(0, 0, 3)},
      {"line across the whole bottom row", [] { Line(-5, 479, 700, 479); }, Row(0, 479, 640)},
      {"line wholly off screen", [] { Line(-10, -1, 700, -1); }, {0, 0, {}}},
      {"bar", [] { Bar(2, 3, 4, 5); }, {2, 3, {"###", "###", "###"}, Fill}},
      {"bar with swapped corners", [] { Bar(4, 5, 2, 3); }, {2, 3, {"###", "###", "###"}, Fill}},
      {"bar past the corner", [] { Bar(637, 478, 700, 500); }, {637, 478, {"###", "###"}, Fill}},
      {"bar in a pattern",
       [] {
         // A pattern byte is one row of eight pixels, the high bit leftmost: 0xAA is 10101010 and
         // gives "#.#." over four pixels, and 0x55 on the next row gives ".#.#".
         SetFillPattern({0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}, Fill);
         Bar(0, 0, 3, 1);
       },
       {0, 0, {"#.#.", ".#.#"}, Fill}},
      {"circle of radius 0", [] { Circle(20, 20, 0); }, {20, 20, {"#"}}},
      {"circle of radius 2",
       [] { Circle(10, 10, 2); },
       {8, 8, {".###.", "#...#", "#...#", "#...#", ".###."}}},
      {"circle of radius 3",
       [] { Circle(10, 10, 3); },
       {7, 7, {"..###..", ".#...#.", "#.....#", "#.....#", "#.....#", ".#...#.", "..###.."}}},
      {"circle at the corner", [] { Circle(0, 0, 2); }, {0, 0, {"..#", "..#", "##."}}},
      {"pixel", [] { PutPixel(639, 479, 3); }, {639, 479, {"#"}, 3}},
      {"pixels off screen",
       [] {
         PutPixel(640, 0, 3);
         PutPixel(-1, 5, 3);
         PutPixel(5, 480, 3);
       },
       {0, 0, {}}},
      {"text",
       [] { OutTextXY(100, 200, "A"); },
       {100,
        200,
        {"..###...", ".##.##..", "##...##.", "#######.", "##...##.", "##...##.", "##...##."}}},
      {"text cut by the left edge",
       [] { OutTextXY(-4, 0, "A"); },
       {0, 0, {"#...", "##..", ".##.", "###.", ".##.", ".##.", ".##."}}},
      {"text over the bottom edge",
       [] { OutTextXY(0, 477, "W"); },
       {0, 477, {"##...##.", "##...##.", "##...##."}}},
  };
  // A case can leave its own state behind, as the patterned bar does with the fill. Clearing the
  // screen and setting both colours again keeps the cases independent of their order.
  for (const DrawCase& c : cases) {
    ClearDevice();
    SetColor(Ink);
    SetFillPattern(SolidFill, Fill);
    c.draw();
    EXPECT_EQ(Differences(c.expected), std::vector<std::string>{}) << c.name;
  }
}

TEST_F(Graphics, TextDrawsOnlyItsGlyphPixelsAndAdvancesEightPixels) {
  Bar(0, 0, 31, 7);
  SetColor(0);
  OutTextXY(8, 0, "AA");
  // The bar covers x from 0 to 31 and the two glyphs x from 8 to 23, so eight pixels on each side
  // show that the text leaves its surroundings alone. For x below 8 glyph_col is negative, but
  // in_text already rules those pixels out.
  for (int x = 0; x < 32; ++x) {
    const bool in_text = x >= 8 && x < 24;
    const int glyph_col = (x - 8) % 8;
    // Row 2 of "A" is ##...##. ; everything outside the text keeps the bar's colour.
    const bool ink = in_text && (glyph_col < 2 || glyph_col == 5 || glyph_col == 6);
    EXPECT_EQ(GetPixel(x, 2), ink ? 0 : Fill) << x;
  }
  EXPECT_EQ(TextWidth("AA"), 16);
}

TEST_F(Graphics, StartsInItsStartUpStateAndKeepsTheStateRoutinesLeave) {
  PowerOnMachine();
  OpenScreen();
  EXPECT_EQ(GetColor(), 15);
  EXPECT_EQ(GetFillColor(), 15);
  EXPECT_EQ(GetTextFont(), DefaultFont);
  SetColor(4);
  PutPixel(1, 1, 12);
  EXPECT_EQ(GetColor(), 4);
  EXPECT_EQ(GetPixel(1, 1), 12);
  SetFillPattern(SolidFill, 6);
  Bar(0, 0, 0, 0);
  EXPECT_EQ(GetPixel(0, 0), 6);
  EXPECT_EQ(GetColor(), 4);
  SetColor(17);  // colours wrap at 16, as on the bit planes
  EXPECT_EQ(GetColor(), 1);
  PutPixel(2, 2, 255);
  EXPECT_EQ(GetPixel(2, 2), 15);
}

TEST_F(Graphics, FrameGenerationMovesOnlyWhenAPixelChanges) {
  const uint64_t start = FrameGeneration();
  ClearDevice();  // already black
  Line(0, 0, 0, 0);
  const uint64_t drawn = FrameGeneration();
  EXPECT_GT(drawn, start);
  Line(0, 0, 0, 0);
  PutPixel(0, 0, Ink);
  // The fill takes the colour the pixel already has. A line, a pixel and a bar then each write Ink
  // over Ink, and none of them may move the generation.
  SetFillPattern(SolidFill, Ink);
  Bar(0, 0, 0, 0);
  EXPECT_EQ(FrameGeneration(), drawn);
  PutPixel(0, 0, 0);
  EXPECT_GT(FrameGeneration(), drawn);
}

TEST_F(Graphics, SelectingAFontThatIsNotThereRecordsAnErrorAndFallsBackToDefaultFont) {
  PowerOnMachine();
  ASSERT_EQ(RegisterBGIfont(SmallFontImage), SmallFont);  // the gothic font stays unregistered
  struct Case {
    int font, direction, size;
    int16_t code;
    int selected;
  };
  for (const Case& c :
       {Case{GothicFont, 0, 0, GraphFontNotFound, DefaultFont},
        Case{7, 0, 0, GraphBadFontNumber, DefaultFont},
        Case{SmallFont, 1, 0, GraphBadTextStyle, SmallFont},
        Case{SmallFont, 0, 4, GraphBadTextStyle, SmallFont},
        Case{DefaultFont, 0, 0, GraphOk, DefaultFont}, Case{SmallFont, 0, 0, GraphOk, SmallFont}}) {
    SetTextStyle(SmallFont, HorizDir, 0);
    SetTextStyle(c.font, c.direction, c.size);
    EXPECT_EQ(GraphResult(), c.code) << c.font;
    EXPECT_EQ(GetTextFont(), c.selected) << c.font;
  }
}

using OpeningTheScreen = HeadlessTest;

TEST_F(OpeningTheScreen, InitGraphFailsWithoutADriverOrForAnotherDriverModeOrScreen) {
  struct Case {
    const char* name;
    bool register_driver;
    int16_t driver, mode;
    bool host_fails;
    int16_t code;
  };
  const Case cases[] = {
      {"no driver registered", false, VGA, VGAHi, false, GraphDriverNotFound},
      {"an EGA driver asked for", true, EGA, VGAHi, false, GraphNotDetected},
      {"no display detected", true, GraphNotDetected, 0, false, GraphNotDetected},
      {"another VGA mode", true, VGA, 1, false, GraphInvalidMode},
      {"the host has no screen", true, VGA, VGAHi, true, GraphNotDetected},
      {"VGAHi", true, VGA, VGAHi, false, GraphOk},
  };
  for (const Case& c : cases) {
    HeadlessHost fresh;
    SetHost(&fresh);
    PowerOnMachine();
    if (c.host_fails) fresh.FailOpen("no display");
    if (c.register_driver) {
      ASSERT_EQ(RegisterBGIdriver(DriverImage), VGA);
    }
    int16_t driver = c.driver, mode = c.mode;
    InitGraph(driver, mode, " ");
    EXPECT_EQ(GraphResult(), c.code) << c.name;
    EXPECT_EQ(GraphResult(), GraphOk) << c.name << ": reading the result clears it";
    EXPECT_EQ(fresh.ScreenOpen(), c.code == GraphOk) << c.name;
    EXPECT_EQ(GraphicsOpen(), c.code == GraphOk) << c.name;
    EXPECT_EQ(fresh.ConsoleOutput(), "") << c.name;
    // Only the host that tried to open a screen has something to tell.
    EXPECT_EQ(fresh.NoScreenReports().size(), c.host_fails ? 1u : 0u) << c.name;
    SetHost(&host);
  }
}

TEST_F(OpeningTheScreen, OpensBlackWithTheDriversPaletteAndClosesThroughTheHost) {
  // This pixel is drawn before the screen opens, to show that opening starts from black instead of
  // keeping what was there.
  PutPixel(3, 3, 5);
  OpenScreen();
  EXPECT_TRUE(host.ScreenOpen());
  EXPECT_EQ(GetPixel(3, 3), 0);
  EXPECT_EQ(Palette(),
            (std::array<uint32_t, 16>{0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                      0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                      0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF}));
  CloseGraph();
  EXPECT_FALSE(host.ScreenOpen());
  EXPECT_FALSE(GraphicsOpen());
  // Closing a second time finds no open screen and records GraphNotInitialised, where it could
  // otherwise pass unnoticed.
  CloseGraph();
  EXPECT_EQ(GraphResult(), GraphNotInitialised);
}

TEST_F(OpeningTheScreen, DetectGraphFindsTheAdapterWhereTheHostCanHaveAScreen) {
  int16_t driver = 0, mode = 0;
  DetectGraph(driver, mode);
  EXPECT_EQ(driver, VGA);
  EXPECT_EQ(mode, VGAHi);
  host.DetectAs(EGA64, 1);
  DetectGraph(driver, mode);
  EXPECT_EQ(driver, EGA64);
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(GraphResult(), GraphOk);
  EXPECT_TRUE(host.NoScreenReports().empty());

  host.NoScreen("no display (cannot reach DISPLAY :9)");
  DetectGraph(driver, mode);
  EXPECT_EQ(driver, GraphNotDetected);
  EXPECT_EQ(mode, 0);
  EXPECT_EQ(GraphResult(), GraphNotDetected);
  EXPECT_EQ(host.NoScreenReports(),
            std::vector<std::string>{"no display (cannot reach DISPLAY :9)"});
  EXPECT_EQ(host.ConsoleOutput(), "");
}

}  // namespace
