// The quit dialog: its picture, the keys and clicks that end its wait, and each outcome.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dialogs/quit_dialog.h"
#include "display/button_bar.h"
#include "state/game_state.h"
#include "support/case_names.h"
#include "support/headless_test.h"
#include "toolkit/screen_probe.h"

namespace {

constexpr int Backdrop = 9;  // stands in for the starfield and the machine under the dialog
constexpr int64_t Drawn = 50;      // the dialog stands drawn, nothing answered yet
constexpr int64_t Answer = 100;    // when the script answers
constexpr int64_t Pause = 150;     // inside the 100 ms pause that follows the answer

// Opens the screen, fills it with one flat colour and asks for snapshots at 50 and 150 ms, one on
// each side of an answer scripted at 100 ms. Against the flat backdrop, a pixel the dialog has
// painted in another colour shows by its value alone.
class QuitDialogTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    OpenScreen();
    FillScreen(Backdrop);
    host.SnapshotAt(Drawn);
    host.SnapshotAt(Pause);
  }
  // Runs the dialog as the command loop does, with the pointer hidden: the exit code, or -1 when
  // the wait was still going on when the script ran out, or -2 when the dialog returned.
  int Run() { return RunUntilScriptEnds([] { QuitDialog(); }); }
  // The result is dereferenced unchecked, so ms has to be a time a snapshot was asked for: Drawn
  // or Pause.
  const Framebuffer& At(int64_t ms) { return host.SnapshotFor(ms)->pixels; }
};

// The picture itself is pinned by the whole run's golden screen of the dialog; here, that the dialog
// covers nothing outside its rectangle, (180, 149) to (451, 300).
TEST_F(QuitDialogTest, DrawsOnlyOverItsRectangleAndShowsThePointer) {
  // Key code 2 makes the dialog return, so Run gives -2. The picture examined is the one from 50
  // ms, before the key arrives.
  host.Key(Answer, 2);
  ASSERT_EQ(Run(), -2);
  const Framebuffer& s = At(Drawn);
  // Backdrop pixels on the whole screen less those inside the rectangle leaves those outside it,
  // and that must be every pixel there. The rectangle is 451 - 180 + 1 = 272 wide and 300 - 149 +
  // 1 = 152 high, so 307200 - 41344 = 265856 are expected.
  EXPECT_EQ(CountOf(s, 0, 0, ScreenWidth - 1, ScreenHeight - 1, Backdrop) -
                CountOf(s, 180, 149, 451, 300, Backdrop),
            ScreenWidth * ScreenHeight - 272 * 152);
  EXPECT_TRUE(host.SnapshotFor(Drawn)->pointer_visible);
}

// Leave is the dialog returning with neither a pause nor a quit request; WaitGoesOn is the script
// running out while the dialog still waits.
enum class Outcome { Confirm, Cancel, Leave, WaitGoesOn };

struct AnswerCase {
  const char* name;
  std::function<void(HeadlessHost&)> script;
  Outcome outcome;
};

const AnswerCase AnswerCases[] = {
    {"LowerQ", [](HeadlessHost& h) { h.Key(Answer, 'q'); }, Outcome::Confirm},
    {"UpperQ", [](HeadlessHost& h) { h.Key(Answer, 'Q'); }, Outcome::Confirm},
    {"LowerY", [](HeadlessHost& h) { h.Key(Answer, 'y'); }, Outcome::Confirm},
    {"PgDnIsQ", [](HeadlessHost& h) { h.Extended(Answer, 81); }, Outcome::Confirm},
    {"ClickOnQuit", [](HeadlessHost& h) { h.Click(Answer, 250, 284); }, Outcome::Confirm},
    {"ClickWinsOverAKeyOfTheSamePass",
     [](HeadlessHost&) {
       Keys().PushKey('n');
       CurrentMachine().mouse.Press(LeftButton, 250, 284);
       CurrentMachine().mouse.Release(LeftButton, 250, 284);
     },
     Outcome::Confirm},
    {"LowerN", [](HeadlessHost& h) { h.Key(Answer, 'n'); }, Outcome::Cancel},
    {"Esc", [](HeadlessHost& h) { h.Key(Answer, 27); }, Outcome::Cancel},
    {"ClickOnCancel", [](HeadlessHost& h) { h.Click(Answer, 380, 284); }, Outcome::Cancel},
    {"ClickOnCloseBox", [](HeadlessHost& h) { h.Click(Answer, 440, 158); }, Outcome::Cancel},
    {"CtrlB", [](HeadlessHost& h) { h.Key(Answer, 2); }, Outcome::Leave},
    {"F1", [](HeadlessHost& h) { h.Extended(Answer, 59); }, Outcome::WaitGoesOn},
    {"OtherKeys", [](HeadlessHost& h) { h.Text(Answer, "x1 \r"); }, Outcome::WaitGoesOn},
    {"RightClickOnQuit",
     [](HeadlessHost& h) {
       h.Press(Answer, 250, 284, RightButton);
       h.Release(Answer + 10, 250, 284, RightButton);
     },
     Outcome::WaitGoesOn},
    {"ReleaseOffEveryControl",
     [](HeadlessHost& h) {
       h.Press(Answer, 250, 284);
       h.Release(Answer + 10, 320, 250);
     },
     Outcome::WaitGoesOn},
};

class QuitDialogAnswers : public QuitDialogTest,
                          public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(QuitDialogAnswers, EndInTheirOutcome) {
  const AnswerCase& c = GetParam();
  c.script(host);
  const int result = Run();
  // The checks after this block need a dialog that has returned. While it still waits, it must not
  // have paused even once.
  if (c.outcome == Outcome::WaitGoesOn) {
    EXPECT_EQ(result, -1);
    EXPECT_FALSE(QuitRequested);
    EXPECT_TRUE(host.Delays().empty());
    return;
  }
  ASSERT_EQ(result, -2);
  EXPECT_EQ(QuitRequested, c.outcome == Outcome::Confirm);
  // Confirming and cancelling each take one Delay, the 100 ms pause; leaving takes none.
  EXPECT_EQ(host.Delays().size(), c.outcome == Outcome::Leave ? 0u : 1u);
  EXPECT_EQ(Command, NoCommand);
  // Cell 10000 lies far outside the screen's 80 by 60 character cells, so the place of the
  // answering click does not linger in the shared words.
  EXPECT_EQ(PointerCol, 10000);
  EXPECT_EQ(PointerRow, 10000);
  EXPECT_EQ(Mouse().HideLevel(), 0);
  EXPECT_TRUE(Keys().Empty());
}

INSTANTIATE_TEST_SUITE_P(KeysAndClicks, QuitDialogAnswers, ::testing::ValuesIn(AnswerCases),
                         ByName);

TEST_F(QuitDialogTest, ConfirmingLeavesTheDialogWithQuitPressed) {
  host.Key(Answer, 'Y');
  ASSERT_EQ(Run(), -2);
  const Framebuffer& s = ScreenPixels();
  // Black top and left with white bottom and right is the pressed look. The black runs are checked
  // only to x 294 and y 292, because the white edges own the corners (295, 275) and (210, 293).
  EXPECT_TRUE(AreaIs(s, 210, 275, 294, 275, 0));
  EXPECT_TRUE(AreaIs(s, 210, 275, 210, 292, 0));
  EXPECT_TRUE(AreaIs(s, 210, 293, 295, 293, 15));
  EXPECT_TRUE(AreaIs(s, 295, 275, 295, 293, 15));
  // Equal counts of white pixels show that the button already stands pressed during the pause, not
  // just after it.
  EXPECT_EQ(CountOf(At(Pause), 0, 0, 639, 479, 15), CountOf(s, 0, 0, 639, 479, 15));
  EXPECT_TRUE(host.SnapshotFor(Pause)->pointer_visible);
  EXPECT_EQ(host.Delays()[0], (HeadlessHost::DelayRecord{Answer, 100}));
  // Apart from the Quit button the dialog stands as drawn.
  Framebuffer unpressed = s;
  // Copies the button's four edges back from the 50 ms snapshot, rows 275 and 293 here and columns
  // 210 and 295 below. If the buffers then match, nothing but that outline has changed.
  for (int x = 210; x <= 295; ++x) {
    for (const int y : {275, 293}) unpressed[y * ScreenWidth + x] = PixelOf(At(Drawn), x, y);
  }
  for (int y = 275; y <= 293; ++y) {
    for (const int x : {210, 295}) unpressed[y * ScreenWidth + x] = PixelOf(At(Drawn), x, y);
  }
  EXPECT_TRUE(unpressed == At(Drawn));
  // White is the colour of the pressed outline's bottom and right edges, the last ones drawn.
  EXPECT_EQ(GetColor(), 15);
  EXPECT_EQ(GetFillColor(), 7);
}

TEST_F(QuitDialogTest, CtrlBLeavesTheDialogStandingAsDrawn) {
  host.Key(Answer, 2);
  ASSERT_EQ(Run(), -2);
  // Whole screens are compared, so a single pixel changed after the 50 ms snapshot fails this.
  EXPECT_TRUE(ScreenPixels() == At(Drawn));
  EXPECT_FALSE(QuitRequested);
}

struct CancelCase {
  const char* name;
  std::function<void(HeadlessHost&)> script;
  bool close_box;  // the close-box form: that box pressed at 16 x 13 during the pause
};

const CancelCase CancelCases[] = {
    {"KeyN", [](HeadlessHost& h) { h.Key(Answer, 'N'); }, false},
    {"ClickOnCancel", [](HeadlessHost& h) { h.Click(Answer, 380, 284); }, false},
    {"KeyEsc", [](HeadlessHost& h) { h.Key(Answer, 27); }, true},
    {"ClickOnCloseBox", [](HeadlessHost& h) { h.Click(Answer, 440, 158); }, true},
};

class QuitDialogCancels : public QuitDialogTest,
                          public ::testing::WithParamInterface<CancelCase> {};

TEST_P(QuitDialogCancels, PauseThenWipeWithDotsAndDrawTheMachine) {
  GetParam().script(host);
  ASSERT_EQ(Run(), -2);
  // The list holds one pause for the entire run, starting at the moment of the answer, so the wipe
  // and the redraw must add no delays of their own.
  EXPECT_EQ(host.Delays(), (std::vector<HeadlessHost::DelayRecord>{{Answer, 100}}));

  // During the pause: the main window's close box raised, and the control that was answered.
  const Framebuffer& pause = At(Pause);
  // A cancel hides the pointer before its pause, whereas a confirm leaves it showing.
  EXPECT_FALSE(host.SnapshotFor(Pause)->pointer_visible);
  // The bevel of DrawCloseBoxOutline, from (603, 12) to (617, 24). White stops at x 616 and y 23
  // because the black edges drawn later take those corners.
  EXPECT_TRUE(AreaIs(pause, 603, 12, 616, 12, 15));
  EXPECT_TRUE(AreaIs(pause, 603, 12, 603, 23, 15));
  EXPECT_TRUE(AreaIs(pause, 603, 24, 617, 24, 0));
  EXPECT_TRUE(AreaIs(pause, 617, 12, 617, 24, 0));
  EXPECT_TRUE(AreaIs(pause, 340, 275, 424, 275, 15));  // Cancel stands raised either way
  EXPECT_TRUE(AreaIs(pause, 340, 293, 425, 293, 0));
  if (GetParam().close_box) {
    // Pressed at 16 x 13 from (431, 151), the outline has its right edge at 431 + 16 = 447 and its
    // bottom at 151 + 13 = 164. Column 448 and row 165, just beyond it, are black.
    EXPECT_TRUE(AreaIs(pause, 431, 151, 446, 151, 0));
    EXPECT_TRUE(AreaIs(pause, 431, 151, 431, 163, 0));
    EXPECT_TRUE(AreaIs(pause, 431, 164, 447, 164, 15));
    EXPECT_TRUE(AreaIs(pause, 447, 151, 447, 164, 15));
    EXPECT_TRUE(AreaIs(pause, 448, 151, 448, 165, 0));
    EXPECT_TRUE(AreaIs(pause, 431, 165, 448, 165, 0));
  } else {
    // When another control was answered, the box keeps its white top, and row 164 is grey where
    // the pressed form would be white.
    EXPECT_TRUE(AreaIs(pause, 431, 151, 447, 151, 15));
    EXPECT_TRUE(AreaIs(pause, 432, 164, 447, 164, 7));
  }

  // Afterwards: black with dots where the machine does not stand, and the machine drawn again.
  const Framebuffer& s = ScreenPixels();
  // Dots fall only in x 180 to 449 and y 150 to 299, so columns 450 and 451 and rows 149 and 300
  // must be pure black wherever the machine does not cover them.
  EXPECT_TRUE(AreaIs(s, 450, 149, 451, 300, 0));
  EXPECT_TRUE(AreaIs(s, 180, 149, 198, 149, 0));
  EXPECT_TRUE(AreaIs(s, 402, 149, 451, 149, 0));
  EXPECT_TRUE(AreaIs(s, 180, 300, 198, 300, 0));
  EXPECT_TRUE(AreaIs(s, 402, 300, 451, 300, 0));
  // One pixel beyond the rectangle the backdrop survives, so the wipe reaches exactly as far as
  // the dialog did.
  EXPECT_TRUE(AreaIs(s, 179, 149, 179, 300, Backdrop));
  EXPECT_TRUE(AreaIs(s, 452, 149, 452, 300, Backdrop));
  EXPECT_TRUE(AreaIs(s, 180, 148, 198, 148, Backdrop));
  EXPECT_TRUE(AreaIs(s, 402, 148, 451, 148, Backdrop));
  EXPECT_TRUE(AreaIs(s, 300, 140, 320, 190, 7));  // the machine body
  EXPECT_EQ(PixelOf(s, 250, 200), 0);             // the reel window, sunken
  int dots = 0;
  for (int y = 150; y <= 299; ++y) {
    for (int x = 180; x <= 449; ++x) {
      if (x >= 199 && x <= 434) continue;  // where the machine and its lever stand
      dots += PixelOf(s, x, y) != 0 ? 1 : 0;
    }
  }
  // The wipe places 200 dots, none of them black. Those behind the machine, or on a pixel already
  // dotted, are not counted separately, so the total can only be bounded.
  EXPECT_GT(dots, 0);
  EXPECT_LE(dots, 200);
  EXPECT_FALSE(QuitRequested);
  EXPECT_TRUE(Mouse().PointerVisible());
}

INSTANTIATE_TEST_SUITE_P(Forms, QuitDialogCancels, ::testing::ValuesIn(CancelCases), ByName);

TEST_F(QuitDialogTest, TheDotsTakeXThenYThenColourFromTheGenerator) {
  // Dots alternate between the strips left and right of the machine, so all of them stay seen;
  // the first two reach the corners of the dots' range.
  std::vector<uint16_t> values = {0, 0, 0, 269, 149, 14};
  for (uint16_t i = 2; i < 200; ++i) {
    // Even i give x 0 to 18, screen columns 180 to 198; odd i give 255 to 269, columns 435 to 449.
    // For i = 2 the dot is at (182, 152) in colour 3, and for i = 3 at (438, 153) in colour 4.
    const uint16_t x = i % 2 == 0 ? i % 19 : static_cast<uint16_t>(255 + i % 15);
    values.insert(values.end(), {x, static_cast<uint16_t>(i % 150), static_cast<uint16_t>(i % 15)});
  }
  ScriptRandom(values);
  host.Key(Answer, 'N');
  ASSERT_EQ(Run(), -2);
  Framebuffer want{};
  // Three values make one dot: x modulo 270, y modulo 150, and the colour modulo 15 plus 1, which
  // keeps it from being black. The triple 269, 149, 14 lands on (449, 299) in colour 15.
  for (std::size_t i = 0; i < values.size(); i += 3) {
    want[(150 + values[i + 1] % 150) * ScreenWidth + 180 + values[i] % 270] =
        static_cast<uint8_t>(1 + values[i + 2] % 15);
  }
  // Only the strips clear of the machine are compared, but with the rectangle's undotted border
  // rows and columns included, so a dot straying there fails too.
  for (int y = 149; y <= 300; ++y) {
    for (const auto& [left, right] : {std::pair{180, 198}, std::pair{435, 451}}) {
      for (int x = left; x <= right; ++x) {
        ASSERT_EQ(PixelOf(ScreenPixels(), x, y), PixelOf(want, x, y)) << x << ", " << y;
      }
    }
  }
}

// PollDialogPointer alone on a black screen: which outline each control shows last.
enum class Look { None, Pressed, Raised };

// Samples the top and bottom edges at one column, which must lie between the corners. White on top
// means raised, white only at the bottom means pressed. The screen has to start black, since a
// control with neither counts as never outlined.
Look LookOf(int x, int top, int bottom) {
  if (GetPixel(x, top) == 15) return Look::Raised;
  return GetPixel(x, bottom) == 15 ? Look::Pressed : Look::None;
}

struct PointerCase {
  const char* name;
  int press_x, press_y;
  std::vector<std::pair<int, int>> moves;
  int release_x, release_y;
  uint8_t command;  // 'x' when it is left as it was
  Look quit, cancel, close_box;
};

// Commands 89, 78 and 27 are 'Y', 'N' and Esc. Controls are hit by 8-pixel character cells, not by
// their outlines: Quit takes columns 26 to 36 and rows 34 to 36, so x 208 hits and 207 misses
// although its outline starts at 210. Cancel's columns are 42 to 52, so x 424 misses, being in
// column 53. The close box takes columns 54 and 55 and rows 19 and 20. A control that was left
// keeps the pressed outline; the one under the release ends raised.
const PointerCase PointerCases[] = {
    {"Quit", 250, 284, {}, 250, 284, 89, Look::Raised, Look::None, Look::None},
    {"Cancel", 380, 284, {}, 380, 284, 78, Look::None, Look::Raised, Look::None},
    {"CloseBox", 440, 158, {}, 440, 158, 27, Look::None, Look::None, Look::Raised},
    {"QuitThenCancel", 250, 284, {{300, 284}}, 380, 284, 78, Look::Pressed, Look::Raised,
     Look::None},
    {"QuitReleasedOutside", 250, 284, {}, 250, 250, 'x', Look::Pressed, Look::None, Look::None},
    {"CancelToCloseBox", 380, 284, {{400, 200}}, 447, 167, 27, Look::None, Look::Pressed,
     Look::Raised},
    {"QuitFringeTopLeft", 208, 272, {}, 208, 272, 89, Look::Raised, Look::None, Look::None},
    {"QuitFringeBottomRight", 295, 295, {}, 295, 295, 89, Look::Raised, Look::None, Look::None},
    {"CancelFringeLeft", 336, 294, {}, 339, 274, 78, Look::None, Look::Raised, Look::None},
    {"CancelRightEdgeMisses", 424, 280, {}, 425, 280, 'x', Look::None, Look::None, Look::None},
    {"LeftOfQuitMisses", 207, 280, {}, 207, 280, 'x', Look::None, Look::None, Look::None},
    {"BetweenTheButtonsMisses", 300, 280, {}, 335, 280, 'x', Look::None, Look::None, Look::None},
    {"AboveTheButtonsMisses", 250, 271, {}, 250, 271, 'x', Look::None, Look::None, Look::None},
    {"BelowTheButtonsMisses", 250, 296, {}, 250, 296, 'x', Look::None, Look::None, Look::None},
    {"CloseBoxFringe", 432, 152, {}, 447, 167, 27, Look::None, Look::None, Look::Raised},
    {"LeftOfCloseBoxMisses", 431, 158, {}, 431, 158, 'x', Look::None, Look::None, Look::None},
    {"RightOfCloseBoxMisses", 448, 158, {}, 448, 158, 'x', Look::None, Look::None, Look::None},
    {"AboveCloseBoxMisses", 440, 151, {}, 440, 151, 'x', Look::None, Look::None, Look::None},
    {"BelowCloseBoxMisses", 440, 168, {}, 440, 168, 'x', Look::None, Look::None, Look::None},
};

class DialogPointer : public HeadlessTest, public ::testing::WithParamInterface<PointerCase> {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    OpenScreen();
    // No control gives 'x' and no case releases in column 0 or row 0, so a variable the poll
    // leaves alone can be told from one it writes.
    Command = 'x';
    PointerCol = PointerRow = 0;
  }
};

TEST_P(DialogPointer, PressMoveRelease) {
  const PointerCase& c = GetParam();
  host.Press(0, c.press_x, c.press_y);
  int64_t t = 0;
  // Moves come 10 ms apart after the press at 0, and the release 10 ms after the last: with one
  // move, at 10 and 20 ms.
  for (const auto& [x, y] : c.moves) host.Move(t += 10, x, y);
  host.Release(t + 10, c.release_x, c.release_y);
  // A single call has to follow the whole hold, from the press through the moves to the release.
  PollDialogPointer();
  EXPECT_EQ(Command, c.command);
  // The cell of the release is stored even when it hits nothing: (250, 250) gives column 31, row
  // 31.
  EXPECT_EQ(PointerCol, c.release_x / 8);
  EXPECT_EQ(PointerRow, c.release_y / 8);
  EXPECT_EQ(LookOf(250, 275, 293), c.quit);
  EXPECT_EQ(LookOf(380, 275, 293), c.cancel);
  EXPECT_EQ(LookOf(438, 151, 164), c.close_box);
  EXPECT_EQ(Mouse().HideLevel(), 0);
}

INSTANTIATE_TEST_SUITE_P(Paths, DialogPointer, ::testing::ValuesIn(PointerCases), ByName);

using DialogPointerTest = DialogPointer;

// Borrows the parameterised fixture for its SetUp alone; there is no parameter here, so GetParam
// must not be called.
TEST_F(DialogPointerTest, TheCloseBoxIsOutlinedAt15By13WhileHeldAndAtTheRelease) {
  host.Press(0, 440, 158);
  host.Release(100, 440, 158);
  host.SnapshotAt(50);
  PollDialogPointer();
  const Framebuffer& held = host.SnapshotFor(50)->pixels;
  EXPECT_TRUE(AreaIs(held, 431, 164, 446, 164, 15));
  EXPECT_TRUE(AreaIs(held, 446, 151, 446, 164, 15));
  EXPECT_TRUE(AreaIs(held, 431, 151, 445, 151, 0));
  // Black in column 447 tells this 15-wide outline from the 16-wide one drawn during the cancel
  // pause.
  EXPECT_TRUE(AreaIs(held, 447, 150, 447, 166, 0));
  EXPECT_TRUE(AreaIs(held, 430, 165, 448, 165, 0));
  const Framebuffer& s = ScreenPixels();
  EXPECT_TRUE(AreaIs(s, 431, 151, 445, 151, 15));
  EXPECT_TRUE(AreaIs(s, 431, 151, 431, 163, 15));
  EXPECT_TRUE(AreaIs(s, 431, 164, 446, 164, 0));
  EXPECT_TRUE(AreaIs(s, 446, 151, 446, 164, 0));
  EXPECT_TRUE(AreaIs(s, 447, 150, 447, 166, 0));
}

TEST_F(DialogPointerTest, TheRightButtonDuringAHoldIsTheRelease) {
  host.Press(0, 250, 284);
  host.Move(10, 380, 284);
  host.Press(20, 380, 284, RightButton);
  PollDialogPointer();
  // The left button never comes up in the script. The right press over Cancel ends the hold,
  // giving 'N', and the clock standing at 20 ms shows that the poll returned at that event.
  EXPECT_EQ(Command, 78);
  EXPECT_EQ(host.NowMs(), 20);
}

TEST_F(DialogPointerTest, WithoutALeftPressItReturnsAtOnceAndDrawsNothing) {
  host.Press(0, 250, 284, RightButton);
  PollDialogPointer();
  EXPECT_EQ(Command, 'x');
  EXPECT_EQ(CountOf(ScreenPixels(), 0, 0, 639, 479, 0), ScreenWidth * ScreenHeight);
  // The pointer is in column 31, so a 0 here shows that without a left press its cell is not
  // stored either.
  EXPECT_EQ(PointerCol, 0);
}

}  // namespace
