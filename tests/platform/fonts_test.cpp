// The kernel's fonts: DefaultFont's glyphs of code page 437, and the small stroked font's size
// at the user character scale, which the message line is laid out for.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/screen/default_font.h"
#include "platform/screen/graphics.h"
#include "support/headless_test.h"

namespace {

TEST(DefaultFontGlyphs, ShowTheSuitsAndLettersOfCodePage437) {
  struct Case {
    int code;
    BitmapGlyph rows;
  };
  const Case cases[] = {
      {3, {0x6c, 0xfe, 0xfe, 0xfe, 0x7c, 0x38, 0x10, 0x00}},  // heart
      {4, {0x10, 0x38, 0x7c, 0xfe, 0x7c, 0x38, 0x10, 0x00}},  // diamond
      {5, {0x38, 0x7c, 0x38, 0xfe, 0xfe, 0xd6, 0x10, 0x38}},  // club
      {6, {0x10, 0x38, 0x7c, 0xfe, 0xfe, 0x7c, 0x10, 0x38}},  // spade
      {'A', {0x38, 0x6c, 0xc6, 0xfe, 0xc6, 0xc6, 0xc6, 0x00}},
      {'W', {0xc6, 0xc6, 0xc6, 0xd6, 0xd6, 0xfe, 0x6c, 0x00}},
      {'g', {0x00, 0x00, 0x76, 0xcc, 0xcc, 0x7c, 0x0c, 0xf8}},
      {'0', {0x38, 0x6c, 0xc6, 0xd6, 0xc6, 0x6c, 0x38, 0x00}},
      {0xdb, {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}},  // full block
      {0, {}},
      {' ', {}},
  };
  for (const Case& c : cases) EXPECT_EQ(DefaultFontGlyphs[c.code], c.rows) << c.code;
}

class SmallFontText : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    OpenScreen();
    SetTextStyle(SmallFont, HorizDir, 0);
    SetColor(0);
  }
  static std::string Ascii() {
    std::string text;
    for (char c = ' '; c <= '~'; ++c) text += c;
    return text;
  }
};

TEST_F(SmallFontText, AdvancesSixPixelsACharacterOnAverage) {
  EXPECT_EQ(TextWidth(Ascii()), 6 * 95);
  EXPECT_EQ(TextWidth(""), 0);
  EXPECT_EQ(TextWidth("iiii"), 11);  // 8 units each: 32 units, to the nearest pixel
  EXPECT_EQ(TextWidth("WWWW"), 32);  // 24 units each
}

TEST_F(SmallFontText, FitsTheMessageLineWhenDrawnAtItsTop) {
  SetColor(15);
  OutTextXY(0, 298, Ascii());
  int top = ScreenHeight, bottom = -1, right = -1;
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x < ScreenWidth; ++x) {
      if (GetPixel(x, y) == 0) continue;
      EXPECT_EQ(GetPixel(x, y), 15) << x << "," << y;
      top = std::min(top, y);
      bottom = std::max(bottom, y);
      right = std::max(right, x);
    }
  }
  EXPECT_EQ(top, 298);     // the font's top line
  EXPECT_EQ(bottom, 309);  // 32 units below it, to the nearest pixel: inside the area's 311
  EXPECT_LT(right, 6 * 95);
}

TEST_F(SmallFontText, DrawsItsStrokesAsLinesAtAThirdOfTheFontUnits) {
  SetColor(2);
  OutTextXY(100, 50, "-");  // one stroke, 4 to 22 units right of the left edge, 16 below the top
  for (int y = 45; y < 65; ++y) {
    for (int x = 95; x < 115; ++x) {
      const bool stroke = y == 55 && x >= 101 && x <= 107;
      EXPECT_EQ(GetPixel(x, y), stroke ? 2 : 0) << x << "," << y;
    }
  }
  EXPECT_EQ(TextWidth("-"), 9);  // 26 units
}

TEST_F(SmallFontText, ReturningToDefaultFontDrawsTheBitmapGlyphsAgain) {
  SetTextStyle(DefaultFont, HorizDir, 0);
  EXPECT_EQ(TextWidth("Message Box"), 88);
  SetColor(1);
  OutTextXY(0, 0, "\x06");
  EXPECT_EQ(GetPixel(3, 0), 1);  // the spade's top
  EXPECT_EQ(GetPixel(2, 0), 0);
}

}  // namespace
