// The mouse calls: the raw driver call, the pointer's hide level, and ReadClick's wait.
#include "mouse/mouse_calls.h"

#include <gtest/gtest.h>

#include "support/case_names.h"
#include "support/headless_test.h"

namespace {

using MouseCallsTest = HeadlessTest;

TEST_F(MouseCallsTest, MouseCallHandsTheFourWordsToTheDriverAndBack) {
  host.Press(0, 85, 43);
  uint16_t ax = 3, bx = 0, cx = 0, dx = 0;
  MouseCall(ax, bx, cx, dx);
  EXPECT_EQ(ax, 3);
  EXPECT_EQ(bx, 1);
  EXPECT_EQ(cx, 85);
  EXPECT_EQ(dx, 43);
}

TEST_F(MouseCallsTest, HidesNestAndAShowWhileVisibleChangesNothing) {
  ShowPointer();
  ShowPointer();
  EXPECT_TRUE(Mouse().PointerVisible());
  HidePointer();
  HidePointer();
  ShowPointer();
  EXPECT_FALSE(Mouse().PointerVisible());
  ShowPointer();
  EXPECT_TRUE(Mouse().PointerVisible());
}

TEST_F(MouseCallsTest, NoButtonDownGivesNoClickAtOnceEveryTime) {
  host.Move(0, 300, 200);
  host.Click(500, 300, 200);
  EXPECT_EQ(ReadClick(), NoClick);
  EXPECT_EQ(ReadClick(), NoClick);
  EXPECT_EQ(host.NowMs(), 0);
  EXPECT_GT(NoClick, 79 + 59);
}

struct ClickCase {
  const char* name;
  int release_x, release_y;
  uint16_t value;
};

class ReadClickEnds : public MouseCallsTest, public ::testing::WithParamInterface<ClickCase> {};

// A left click held from 0 ms and moved about ends at 300 ms: ReadClick waits for it and answers
// with the column plus the row where it ended.
TEST_P(ReadClickEnds, WhereTheClickEnded) {
  const ClickCase& c = GetParam();
  host.Press(0, 320, 240);
  host.Move(100, 600, 470);
  host.Release(300, c.release_x, c.release_y);
  EXPECT_EQ(ReadClick(), c.value);
  EXPECT_EQ(host.NowMs(), 300);
  EXPECT_EQ(ReadClick(), NoClick);
}

INSTANTIATE_TEST_SUITE_P(Cells, ReadClickEnds,
                         ::testing::Values(ClickCase{"TopLeftCell", 7, 7, 0},
                                           ClickCase{"Column10Row5", 80, 40, 15},
                                           ClickCase{"Column5Row10", 47, 87, 15},
                                           ClickCase{"BottomRight", 639, 479, 138}),
                         ByName);

// Only the left button alone, word 1, is a click; the middle button is bit 2 of the word.
TEST_F(MouseCallsTest, AnyOtherButtonHeldWithTheLeftOneMakesItNoClick) {
  const struct {
    const char* what;
    uint16_t first;
    uint16_t word;
  } cases[] = {{"right, then left", RightButton, 3}, {"middle, then left", MiddleButton, 5}};
  for (const auto& c : cases) {
    PowerOn();
    host.Press(0, 100, 100, c.first);
    EXPECT_EQ(ReadClick(), NoClick) << c.what;
    host.Press(0, 100, 100, LeftButton);
    EXPECT_EQ(ReadClick(), NoClick) << c.what;
    EXPECT_EQ(Mouse().ReportedButtons(), c.word) << c.what;
  }
}

TEST_F(MouseCallsTest, TheRightButtonDuringAHoldEndsItThere) {
  host.Press(0, 16, 16);
  host.Move(50, 160, 80);
  host.Press(200, 160, 80, RightButton);
  EXPECT_EQ(ReadClick(), 20 + 10);
  EXPECT_EQ(host.NowMs(), 200);
}

}  // namespace
