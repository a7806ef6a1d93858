// The machine face and its message line, drawn over a coloured backdrop that they must respect.
#include "display/machine_face.h"

#include <gtest/gtest.h>

#include <string>

#include "display/message_line.h"
#include "display/screen_checks.h"
#include "state/game_state.h"
#include "support/case_names.h"
#include "support/headless_test.h"

namespace {

// Paints the screen in colour 3, draws the machine or a message over it, and checks a copy of the
// pixels. The expected drawing uses other colours, so a pixel still at 3 was not painted, which
// lets the tests check where drawing stops as well as what it shows. Bevels, reels and text go
// through the shared screen checks, while the body, lever and knob are compared pixel by pixel.
constexpr int Backdrop = 3;

class Face : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    OpenScreen();
    FillScreen(Backdrop);
  }
  // Reads the saved copy, not the live screen, so a test must assign `shot` after drawing; until
  // then it gives 0.
  int At(int x, int y) const { return shot[y * ScreenWidth + x]; }
  Framebuffer shot{};
};

TEST_F(Face, DrawsTitleBodyLeverReelsAndMessageLine) {
  Reels = {Spade, Spade, Spade, Spade};
  DrawMachine();
  EXPECT_EQ(GetColor(), 0);
  EXPECT_EQ(GetFillColor(), 7);
  EXPECT_EQ(GetTextFont(), DefaultFont);
  shot = ScreenPixels();

  EXPECT_EQ(At(300, 140), 7);
  EXPECT_EQ(At(201, 329), 7);
  for (int x = 199; x <= 401; ++x) {
    EXPECT_EQ(At(x, 130), x == 401 ? 0 : 15) << x;  // body edge, raised
    EXPECT_EQ(At(x, 330), 0) << x;
  }
  // The arm interrupts the body's right edge from y 201 to 210, so a plain bevel check would fail
  // on this outline.
  for (int y = 130; y <= 330; ++y) {
    EXPECT_EQ(At(199, y), y == 330 ? 0 : 15) << y;
    // The arm joins the body over its right edge; the arm's white top edge starts at x 400.
    EXPECT_EQ(At(401, y), y == 201 ? 15 : (y >= 202 && y <= 210) ? 7 : 0) << y;
  }
  for (int x = 400; x <= 419; ++x) EXPECT_EQ(At(x, 201), 15) << x;
  for (int y = 180; y <= 201; ++y) EXPECT_EQ(At(419, y), 15) << y;
  EXPECT_EQ(At(420, 202), 7);
  EXPECT_EQ(At(428, 185), 7);
  EXPECT_EQ(At(429, 185), Backdrop);

  // The knob: twelve white rows, widest at y 173.
  constexpr int from[] = {418, 417, 416, 415, 414, 413, 414, 415, 416, 417, 418, 419};
  // First and last white column of each row. Row 5, at y 173, runs from 413 to 434; the scan from
  // 405 to 440 also catches a knob drawn too wide.
  constexpr int to[] = {429, 430, 431, 432, 433, 434, 433, 432, 431, 430, 429, 428};
  for (int row = 0; row < 12; ++row) {
    for (int x = 405; x <= 440; ++x) {
      const bool white = x >= from[row] && x <= to[row];
      EXPECT_EQ(At(x, 168 + row), white ? 15 : Backdrop) << x << ", " << 168 + row;
    }
  }

  // The outline's inside, x 251 to 349 and y 201 to 219, is the box that ShowsReels compares.
  EXPECT_TRUE(ShowsBevel(shot, 250, 200, 100, 20, false));
  EXPECT_TRUE(ShowsReels(shot, {Spade, Spade, Spade, Spade}));
  EXPECT_TRUE(ShowsBevel(shot, 214, 297, 177, 15, false));
  EXPECT_TRUE(ShowsMessageAt(shot, 270, "Message Box"));
  EXPECT_TRUE(TextIs(shot, 15, 15, "Corvane Version 3", 15, Backdrop));

  // Nothing else is touched: outside the face and the title the backdrop stands.
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x < ScreenWidth; ++x) {
      const bool face = x >= 199 && x <= 434 && y >= 130 && y <= 330;
      // The title's 17 characters at 8 pixels each fill x 15 to 150.
      const bool title = x >= 15 && x <= 150 && y >= 15 && y <= 22;
      if (!face && !title) {
        ASSERT_EQ(At(x, y), Backdrop) << x << ", " << y;
      }
    }
  }
}

TEST_F(Face, ReelsShowTheLowByteOfTheirCodes) {
  // The third code has a bit above the low byte, and must still show as Club.
  Reels = {Heart, Diamond, 0x100 + Club, Spade};
  DrawMachine();
  EXPECT_TRUE(ShowsReels(ScreenPixels(), {Heart, Diamond, Club, Spade}));
}

struct MessageCase {
  const char* name;
  std::string text;
  // Follows from 303 - 3 * length: 11 characters give 270, 26 give 225 and none give 303.
  int x;
};

class Message : public Face, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(Message, IsCentredOnX303AndLeavesBlackLightGreyAndTheDefaultFont) {
  // Colour and font start out different from the expected ones, so the checks pass only if
  // ShowMessage sets them itself.
  SetColor(12);
  SetTextStyle(SmallFont, HorizDir, 0);
  ShowMessage(GetParam().text);
  EXPECT_EQ(GetColor(), 0);
  EXPECT_EQ(GetFillColor(), 7);
  EXPECT_EQ(GetTextFont(), DefaultFont);
  EXPECT_TRUE(ShowsMessageAt(ScreenPixels(), GetParam().x, GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(Texts, Message,
                         ::testing::Values(MessageCase{"MessageBox", "Message Box", 270},
                                           MessageCase{"TwentySixCharacters",
                                                       "* You have win this game *", 225},
                                           MessageCase{"Empty", "", 303}),
                         ByName);

TEST_F(Face, ALongMessageRunsOverTheBevelUnclipped) {
  ShowMessage(std::string(60, 'W'));  // starts at x 123
  shot = ScreenPixels();
  int black_left_of_line = 0;
  for (int y = 298; y <= 311; ++y) {
    // Counts black left of x 214, the bevel's left column. The backdrop has no black, so what is
    // found there is text.
    for (int x = 0; x < 214; ++x) black_left_of_line += At(x, y) == 0 ? 1 : 0;
  }
  EXPECT_GT(black_left_of_line, 0);
  // Just left of the text's start at 123, so no grey patch may spread beyond the message.
  EXPECT_EQ(At(120, 305), Backdrop);
}

}  // namespace
