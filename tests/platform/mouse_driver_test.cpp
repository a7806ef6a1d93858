// The mouse driver: hide level, ordered button changes, positions.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/console.h"
#include "platform/platform.h"
#include "support/headless_test.h"

namespace {
struct Report {
  uint16_t buttons, x, y;
  bool operator==(const Report&) const = default;
};

Report Function3() {
  uint16_t ax = 3, bx = 0, cx = 0, dx = 0;
  MouseInterrupt(ax, bx, cx, dx);
  return {bx, cx, dx};
}

void Function(uint16_t number) {
  uint16_t ax = number, bx = 0, cx = 0, dx = 0;
  MouseInterrupt(ax, bx, cx, dx);
}
}  // namespace

using MouseDriverTest = HeadlessTest;

TEST_F(MouseDriverTest, HideLevelStartsHiddenAndNests) {
  EXPECT_FALSE(Mouse().PointerVisible());
  Function(1);
  EXPECT_TRUE(Mouse().PointerVisible());
  Function(1);  // never above visible
  Function(2);
  EXPECT_FALSE(Mouse().PointerVisible());
  Function(1);
  EXPECT_TRUE(Mouse().PointerVisible());
  Function(2);
  Function(2);
  Function(1);
  EXPECT_FALSE(Mouse().PointerVisible());  // two hides need two shows
  Function(1);
  EXPECT_TRUE(Mouse().PointerVisible());
}

TEST_F(MouseDriverTest, AFastClickIsSeenDownThenUpAtItsPositions) {
  host.Click(0, 100, 200);
  host.Move(0, 300, 400);
  EXPECT_EQ(Function3(), (Report{1, 100, 200}));
  EXPECT_EQ(Function3(), (Report{0, 100, 200}));
  EXPECT_EQ(Function3(), (Report{0, 300, 400}));
}

TEST_F(MouseDriverTest, MovesWhileHeldAreReportedInOrderWithTheRelease) {
  CurrentMachine().mouse.Press(LeftButton, 10, 10);
  CurrentMachine().mouse.Move(20, 20);
  CurrentMachine().mouse.Move(30, 30);  // only the last of a run of moves matters
  CurrentMachine().mouse.Release(LeftButton, 40, 40);
  CurrentMachine().mouse.Press(RightButton, 50, 50);
  EXPECT_EQ(Function3(), (Report{1, 10, 10}));
  EXPECT_EQ(Function3(), (Report{1, 30, 30}));
  EXPECT_EQ(Function3(), (Report{0, 40, 40}));
  EXPECT_EQ(Function3(), (Report{2, 50, 50}));
}

TEST_F(MouseDriverTest, PositionsAreClampedToTheScreen) {
  CurrentMachine().mouse.Move(-20, 900);
  EXPECT_EQ(Function3(), (Report{0, 0, 479}));
  CurrentMachine().mouse.Move(5000, -1);
  EXPECT_EQ(Function3(), (Report{0, 639, 0}));
}

// The release the desktop swallowed comes where no control lies; the pointer stays put.
TEST_F(MouseDriverTest, LostFocusReleasesAHeldButtonOnNoControl) {
  host.Press(0, 50, 60);
  host.FocusLost(0);
  host.Move(0, 70, 80);
  EXPECT_EQ(Function3(), (Report{1, 50, 60}));
  EXPECT_EQ(Function3(), (Report{0, 0, 0}));
  EXPECT_EQ(Mouse().PointerX(), 70);
  EXPECT_EQ(Function3(), (Report{0, 70, 80}));
}

TEST_F(MouseDriverTest, TheMiddleButtonIsBitTwo) {
  CurrentMachine().mouse.Press(MiddleButton, 10, 10);
  CurrentMachine().mouse.Press(LeftButton, 10, 10);
  CurrentMachine().mouse.Release(MiddleButton, 10, 10);
  EXPECT_EQ(Function3().buttons, 4);
  EXPECT_EQ(Function3().buttons, 5);
  EXPECT_EQ(Function3().buttons, 1);
}

// A loop that reads the keyboard and the mouse in turn sees a fast click made between its polls;
// one that reads only the keyboard does not, and leaves just the present state to read.
TEST_F(MouseDriverTest, AClickIsKeptOnlyWhileTheMouseIsRead) {
  host.Click(10, 100, 100);
  std::vector<uint16_t> seen;
  RunUntilScriptEnds([&] {
    for (;;) {
      KeyPressed();  // its poll is the one that takes the click in
      seen.push_back(Function3().buttons);
    }
  });
  seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
  EXPECT_EQ(seen, (std::vector<uint16_t>{0, 1, 0}));
  ASSERT_EQ(host.NowMs(), 10);

  host.Click(20, 200, 200);
  host.Press(30, 300, 300);
  host.Key(40, 'x');
  ReadKey();
  EXPECT_EQ(Function3(), (Report{1, 300, 300}));
  EXPECT_FALSE(Mouse().ChangesPending());
}

TEST_F(MouseDriverTest, AClickInsideADelayIsLost) {
  host.Click(30, 100, 100);
  host.Press(60, 200, 200);
  Delay(100);
  EXPECT_EQ(Function3(), (Report{1, 200, 200}));  // only the state after the wait
  EXPECT_FALSE(Mouse().ChangesPending());
}
