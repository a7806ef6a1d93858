// The button bar's drawing, and PollPointer's press, move and release paths.
#include "display/button_bar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "display/screen_checks.h"
#include "mouse/mouse_calls.h"
#include "state/game_state.h"
#include "support/case_names.h"
#include "support/headless_test.h"

namespace {

// Draws the bar on a headless screen and checks its pixels, then feeds scripted mouse events to
// PollPointer and checks what it leaves behind. The fixture draws the bar first and then sets
// Command to 'Z', so a poll that leaves Command alone can be told from one that clears it. For a
// pointer case, the whole script is queued before PollPointer runs. The outcome is read from
// Command and from screen copies compared with ButtonTable.
int CentreX(int button) {
  return ButtonTable[button - 1].x + ButtonTable[button - 1].width / 2;
}
// Half-way down the button outlines, which run from y 460 to 478.
constexpr int BarY = 469;
// The middle of the close box outline, 603 + 14 / 2 and 12 + 12 / 2.
constexpr int CloseX = 610, CloseY = 18;
constexpr int OffX = 300, OffY = 200;  // over no control
constexpr uint8_t Before = 'Z';        // Command before the poll

class ButtonBar : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    OpenScreen();
    DrawButtonBar();
    ShowPointer();
    // Has to follow DrawButtonBar, which writes Command too; set any earlier, 'Z' would be lost
    // and the cases that expect it unchanged would fail.
    Command = Before;
  }
};

TEST_F(ButtonBar, DrawsTheBarSevenRaisedButtonsAndTheirLabels) {
  EXPECT_EQ(GetColor(), 0);
  EXPECT_EQ(GetFillColor(), 7);
  EXPECT_EQ(Command, Before);  // SetUp's; DrawButtonBar itself left 1
  const Framebuffer shot = ScreenPixels();
  // Passing 0 matches no index from 1 to 7, so all seven must be raised.
  EXPECT_TRUE(ShowsButtonsRaisedBut(shot, 0));
  for (const ButtonFacts& b : ButtonTable) {
    EXPECT_TRUE(TextIs(shot, b.label_x, 465, b.label, 0, 7)) << b.label;
  }
  // These four pixels pin the bar's edges: grey at y 458 and black at 457, grey at x 620 and black
  // at 621 on the bottom row.
  EXPECT_EQ(shot[458 * ScreenWidth + 10], 7);
  EXPECT_EQ(shot[479 * ScreenWidth + 620], 7);
  EXPECT_EQ(shot[479 * ScreenWidth + 621], 0);
  EXPECT_EQ(shot[457 * ScreenWidth + 300], 0);
}

TEST_F(ButtonBar, DrawButtonClearsTheCommandAndLeavesTheBevelsColour) {
  DrawButton(3, Pressed);
  EXPECT_EQ(Command, NoCommand);
  // The colour left behind is that of the bottom and right edges: white (15) after a pressed
  // bevel, black (0) after a raised one.
  EXPECT_EQ(GetColor(), 15);
  EXPECT_TRUE(Mouse().PointerVisible());
  EXPECT_TRUE(ShowsBevel(ScreenPixels(), 165, 460, 78, 18, false));
  DrawButton(3, Raised);
  EXPECT_EQ(GetColor(), 0);
  EXPECT_TRUE(ShowsBevel(ScreenPixels(), 165, 460, 78, 18, true));
}

// One scripted mouse event. A Move ignores `button`; a Press or Release without one means the left
// button.
struct Step {
  enum Kind { Press, Move, Release } kind;
  int x, y;
  uint16_t button = LeftButton;
};

struct PointerCase {
  const char* name;
  std::vector<Step> steps;  // 100 ms apart
  // A button gives its command on a release over it, while the close box gives 27 once it is
  // pressed or entered. Going on to a button clears that 27 again, as CloseBoxThenAButton expects.
  uint8_t command;
  int held;                       // the button drawn pressed 50 ms into the press, 0 for none
  // A button the pointer has left is not raised again. Press on 2, move to 3 and release there
  // leaves {2}, because the release raises 3 alone.
  std::vector<int> left_pressed;  // the buttons still drawn pressed afterwards
  // True only where the release is over the close box too. SetUp draws no close box, so a raised
  // outline there must come from the poll.
  bool close_box_redrawn = false;
};

class Poll : public ButtonBar, public ::testing::WithParamInterface<PointerCase> {};

TEST_P(Poll, EndsWithItsCommandAndButtons) {
  const PointerCase& c = GetParam();
  int64_t at = 0;
  for (const Step& step : c.steps) {
    switch (step.kind) {
      case Step::Press:
        host.Press(at, step.x, step.y, step.button);
        break;
      case Step::Move:
        host.Move(at, step.x, step.y);
        break;
      case Step::Release:
        host.Release(at, step.x, step.y, step.button);
        break;
    }
    at += 100;
  }
  // Falls between the first step at 0 ms and the second at 100 ms, so the copy shows the first
  // button before a move or release can change anything.
  host.SnapshotAt(50);
  EXPECT_EQ(RunUntilScriptEnds([] { PollPointer(); }), -2);

  EXPECT_EQ(Command, c.command);
  EXPECT_EQ(Mouse().HideLevel(), 0);
  // Stops the test here if there is no snapshot, since the next check indexes element 0.
  ASSERT_EQ(host.Snapshots().size(), 1u);
  if (c.held != 0) {
    EXPECT_TRUE(ShowsButton(host.Snapshots()[0].pixels, c.held, false));
  }
  const Framebuffer shot = ScreenPixels();
  // Goes through all seven buttons, so one missing from left_pressed must be raised, not merely
  // left unchecked.
  for (int i = 1; i <= 7; ++i) {
    const bool pressed = std::count(c.left_pressed.begin(), c.left_pressed.end(), i) > 0;
    EXPECT_TRUE(ShowsButton(shot, i, !pressed));
  }
  // Compares for equality, so a redrawn close box fails a case that does not expect it.
  EXPECT_EQ(ShowsBevel(shot, 603, 12, 14, 12, true), c.close_box_redrawn);
}

// Press and release on one spot, with no button left pressed. For a spot over no control, pass
// Before and 0.
PointerCase Click(const char* name, int x, int y, uint8_t command, int button) {
  return {name, {{Step::Press, x, y}, {Step::Release, x, y}}, command, button, {}, false};
}

// The Column names count cells 8 pixels wide: x 79 is column 9 and x 80 column 10. Hits follow
// these cells, not the outlines, so x 80 already presses Bet 1 although its outline starts at 85.
// Likewise y 456 hits a button and y 455 does not.
INSTANTIATE_TEST_SUITE_P(
    Paths, Poll,
    ::testing::Values(
        Click("Credit", CentreX(1), BarY, ';', 1), Click("Bet1", CentreX(2), BarY, '1', 2),
        Click("Bet10", CentreX(3), BarY, '2', 3), Click("Bet100", CentreX(4), BarY, '3', 4),
        Click("BetMax", CentreX(5), BarY, '4', 5), Click("Replay", CentreX(6), BarY, 'R', 6),
        Click("PullSlot", CentreX(7), BarY, ' ', 7),
        PointerCase{"CloseBox",
                    {{Step::Press, CloseX, CloseY}, {Step::Release, CloseX, CloseY}},
                    27,
                    0,
                    {},
                    true},
        // Neighbours share their end column; the lower button takes it.
        Click("Column9", 79, 456, ';', 1), Click("Column19", 152, 479, '1', 2),
        Click("Column29", 239, BarY, '2', 3), Click("Column39", 312, BarY, '3', 4),
        Click("Column49", 399, BarY, '4', 5), Click("Column59", 472, BarY, 'R', 6),
        Click("Column60", 480, BarY, ' ', 7), Click("GapBeforeBet1", 80, BarY, '1', 2),
        Click("PastPullSlot", 616, BarY, Before, 0), Click("Column0", 7, BarY, Before, 0),
        Click("AboveTheBar", CentreX(3), 455, Before, 0),
        Click("BelowTheCloseBox", CloseX, 24, Before, 0),
        Click("LeftOfTheCloseBox", 599, CloseY, Before, 0),
        PointerCase{"PressOneReleaseAnother",
                    {{Step::Press, CentreX(2), BarY},
                     {Step::Move, CentreX(3), BarY},
                     {Step::Release, CentreX(3), BarY}},
                    '2',
                    2,
                    {2}},
        PointerCase{"ReleaseOffEveryButton",
                    {{Step::Press, CentreX(2), BarY}, {Step::Release, OffX, OffY}},
                    NoCommand,
                    2,
                    {2}},
        PointerCase{"CloseBoxReleasedAnywhere",
                    {{Step::Press, CloseX, CloseY}, {Step::Release, OffX, OffY}},
                    27,
                    0,
                    {}},
        PointerCase{"CloseBoxThenAButton",
                    {{Step::Press, CloseX, CloseY},
                     {Step::Move, CentreX(4), BarY},
                     {Step::Release, OffX, OffY}},
                    NoCommand,
                    0,
                    {4}},
        PointerCase{"AButtonThenTheCloseBox",
                    {{Step::Press, CentreX(4), BarY},
                     {Step::Move, CloseX, CloseY},
                     {Step::Release, OffX, OffY}},
                    27,
                    4,
                    {4}},
        // The right button joining in ends the press, as a release where the pointer is then.
        PointerCase{"RightButtonEndsThePress",
                    {{Step::Press, CentreX(3), BarY}, {Step::Press, CentreX(4), BarY, RightButton}},
                    '3',
                    3,
                    {3}}),
    ByName);

// A buttons word other than 1 at the first poll: no press at all.
class NotALeftClick : public ButtonBar, public ::testing::WithParamInterface<uint16_t> {};

TEST_P(NotALeftClick, ReturnsAtOnceChangingNothing) {
  // The parameter serves as a bit mask: 3 scripts both presses at 0 ms and 0 scripts none.
  if (GetParam() & RightButton) host.Press(0, CentreX(3), BarY, RightButton);
  if (GetParam() & LeftButton) host.Press(0, CentreX(3), BarY, LeftButton);
  Delay(1);  // the driver settles on both buttons down
  const Framebuffer before = ScreenPixels();
  PollPointer();
  // Shows that the poll did read the scripted buttons, so the unchanged state below is not due to
  // events that never arrived.
  EXPECT_EQ(PointerRegs.buttons, GetParam());
  EXPECT_EQ(Command, Before);
  EXPECT_EQ(PointerCol, 10000);
  EXPECT_EQ(PointerRow, 10000);
  EXPECT_EQ(ScreenPixels(), before);
}

// The parameters are bare numbers, so the test names are built from them, such as ButtonsWord3. 1
// is left out because it is a plain left press.
INSTANTIATE_TEST_SUITE_P(Buttons, NotALeftClick, ::testing::Values(0, 2, 3), [](const auto& info) {
  return "ButtonsWord" + std::to_string(info.param);
});

}  // namespace
