// The title box: its panel, the wait, the black wipe, and the credits pass unless a blank answered.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "screens/title_box.h"
#include "support/case_names.h"
#include "support/headless_test.h"
#include "toolkit/screen_probe.h"

namespace {

// Milliseconds into the run when the usual answer comes; the snapshots at 50 fall before it, while
// the box still waits.
constexpr int64_t Answer = 100;
constexpr int64_t PassMs = 1510;  // 151 rows, 10 ms after each

class TitleBoxTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    OpenScreen();
  }
  // The tests expect -2 from a run that gets through the whole box and -1 from one still waiting
  // when the script runs out. Keys and snapshots have to be scheduled before the call.
  int Run(std::string title = "Corvane Version 3") {
    return RunUntilScriptEnds([&title] { TitleBox(title); });
  }
  const Framebuffer& At(int64_t ms) { return host.SnapshotFor(ms)->pixels; }
};

// The raised outline x 179-451, y 149-300, its bottom edge on the panel's last row.
void ExpectTheOutline(const Framebuffer& s) {
  // The white edges stop one pixel short, so the corners at (451, 149) and (179, 300) belong to
  // the black ones.
  EXPECT_TRUE(AreaIs(s, 179, 149, 450, 149, 15));
  EXPECT_TRUE(AreaIs(s, 179, 149, 179, 299, 15));
  // Black is also the colour around the panel, so this line tells most after the credits pass,
  // which fills row 300 with grey: the outline has to be drawn again after that fill.
  EXPECT_TRUE(AreaIs(s, 179, 300, 451, 300, 0));
  EXPECT_TRUE(AreaIs(s, 451, 149, 451, 300, 0));
}

TEST_F(TitleBoxTest, ShowsTheTitleCentredOnTheGreyPanelWithThePointer) {
  host.SnapshotAt(50);
  host.Key(Answer, ' ');
  ASSERT_EQ(Run(), -2);
  const Framebuffer& s = At(50);
  ExpectTheOutline(s);
  // 17 characters of 8 pixels make 136, so the text covers x 247 to 382, centred on the panel's
  // middle, 315.
  EXPECT_TRUE(TextIs(s, 247, 220, "Corvane Version 3", 0, 7));
  // Grey anywhere in the panel plus black inside the title's box must make up all 271 x 150
  // pixels, so a dot of another colour, or black beyond the text, leaves the sum short.
  EXPECT_EQ(CountOf(s, 180, 150, 450, 299, 7) + CountOf(s, 247, 220, 382, 227, 0), 271 * 150);
  // Nothing outside the outline.
  EXPECT_TRUE(AreaIs(s, 0, 0, 639, 148, 0));
  EXPECT_TRUE(AreaIs(s, 0, 301, 639, 479, 0));
  EXPECT_TRUE(AreaIs(s, 0, 149, 178, 300, 0));
  EXPECT_TRUE(AreaIs(s, 452, 149, 639, 300, 0));
  EXPECT_TRUE(host.SnapshotFor(50)->pointer_visible);
}

TEST_F(TitleBoxTest, AnEmptyTitleDrawsNothing) {
  host.SnapshotAt(50);
  host.Key(Answer, ' ');
  ASSERT_EQ(Run(""), -2);
  EXPECT_TRUE(AreaIs(At(50), 180, 150, 450, 299, 7));
}

TEST_F(TitleBoxTest, TheBlackWipeTakesTheEvenRowsDownThenTheOddRowsUp) {
  // A row is drawn every 10 ms from Answer on. The 76th even row, 300, comes at 850 and the first
  // odd row at 860, so 855 shows just the even half done.
  const int64_t even_rows_done = Answer + 76 * 10 - 5;
  host.SnapshotAt(even_rows_done);
  host.Key(Answer, ' ');
  ASSERT_EQ(Run(), -2);
  const Framebuffer& half = At(even_rows_done);
  for (int y = 150; y <= 300; y += 2) ASSERT_TRUE(AreaIs(half, 179, y, 450, y, 0)) << y;
  EXPECT_TRUE(AreaIs(half, 180, 151, 450, 151, 7));
  EXPECT_TRUE(AreaIs(half, 180, 299, 450, 299, 7));
  EXPECT_TRUE(AreaIs(half, 179, 151, 179, 151, 15));
  // After a blank only the outline's white top edge is left.
  const Framebuffer& s = ScreenPixels();
  EXPECT_TRUE(AreaIs(s, 179, 149, 450, 149, 15));
  // The top edge's 272 pixels, x 179 to 450, lie on row 149, above the wipe's first row.
  EXPECT_EQ(CountOf(s, 0, 0, 639, 479, 0), ScreenWidth * ScreenHeight - 272);
}

TEST_F(TitleBoxTest, TheCreditsPassFillsThePanelAgainUnderTheCreditLines) {
  // The grey pass starts as the black one ends, at 1610, so its half-way moment is 2365.
  const int64_t even_rows_done = Answer + PassMs + 76 * 10 - 5;
  host.SnapshotAt(even_rows_done);
  host.Key(Answer, 'x');
  // Both passes are over at 3120, so a key at 5000 reaches the second wait.
  host.Key(5000, 'z');
  ASSERT_EQ(Run(), -2);
  const Framebuffer& half = At(even_rows_done);
  EXPECT_TRUE(AreaIs(half, 179, 150, 450, 150, 7));
  EXPECT_TRUE(AreaIs(half, 179, 300, 450, 300, 7));
  EXPECT_TRUE(AreaIs(half, 179, 151, 450, 151, 0));
  EXPECT_TRUE(AreaIs(half, 179, 299, 450, 299, 0));
  const Framebuffer& s = ScreenPixels();
  ExpectTheOutline(s);
  EXPECT_TRUE(TextIs(s, 210, 210, "Programmer : Dastremoyle", 0, 7));
  EXPECT_TRUE(TextIs(s, 210, 230, "Language   : C++20", 0, 7));
  EXPECT_TRUE(AreaIs(s, 180, 150, 450, 209, 7));
  EXPECT_TRUE(AreaIs(s, 180, 218, 450, 229, 7));  // the title is not drawn again
  EXPECT_TRUE(AreaIs(s, 180, 238, 450, 299, 7));
  EXPECT_EQ(GetColor(), 0);
  EXPECT_EQ(GetFillColor(), 7);
  EXPECT_EQ(GetTextFont(), DefaultFont);
}

struct AnswerCase {
  const char* name;
  std::function<void(HeadlessHost&)> script;
  int64_t wipe_starts;  // -1: the first wait is still going on when the script runs out
  bool credits;
  std::vector<uint8_t> left_queued;
};

const AnswerCase AnswerCases[] = {
    {"Blank", [](HeadlessHost& h) { h.Key(Answer, ' '); }, Answer, false, {}},
    {"Letter",
     [](HeadlessHost& h) {
       h.Key(Answer, 'x');
       h.Key(5000, 'z');
     },
     Answer, true, {}},
    {"Enter",
     [](HeadlessHost& h) {
       h.Key(Answer, 13);
       h.Key(5000, 13);
     },
     Answer, true, {}},
    {"Esc",
     [](HeadlessHost& h) {
       h.Key(Answer, 27);
       h.Click(5000, 300, 300);
     },
     Answer, true, {}},
    {"Click",
     [](HeadlessHost& h) {
       h.Click(Answer, 300, 300);
       h.Key(5000, ' ');
     },
     Answer, true, {}},
    {"F1EndsBothWaits", [](HeadlessHost& h) { h.Extended(Answer, 59); }, Answer, true, {}},
    {"BlankInTheSamePassAsAClickWins",
     [](HeadlessHost&) {
       Keys().PushKey(' ');
       CurrentMachine().mouse.Press(LeftButton, 300, 300);
       CurrentMachine().mouse.Release(LeftButton, 300, 300);
     },
     0, false, {}},
    {"CtrlADoesNotEndAWait", [](HeadlessHost& h) { h.Key(Answer, 1); }, -1, false, {}},
    {"RightClickDoesNotEndAWait", [](HeadlessHost& h) {
       h.Press(Answer, 300, 300, RightButton);
       h.Release(Answer + 10, 300, 300, RightButton);
     }, -1, false, {}},
    {"KeyDuringTheWipeAfterABlankStaysQueued",
     [](HeadlessHost& h) {
       h.Key(Answer, ' ');
       h.Key(500, 'k');
     },
     Answer, false, {'k'}},
    {"KeyDuringTheWipeEndsTheSecondWait",
     [](HeadlessHost& h) {
       h.Key(Answer, 'x');
       h.Key(500, 'k');
     },
     Answer, true, {}},
    {"F1AtTheSecondWaitLeavesItsSecondCode",
     [](HeadlessHost& h) {
       h.Key(Answer, 'x');
       h.Extended(5000, 59);
     },
     Answer, true, {59}},
    {"ButtonHeldWhenTheWaitStarts",
     [](HeadlessHost& h) {
       h.Press(0, 300, 300);
       h.Release(200, 300, 300);
       h.Key(5000, 'z');
     },
     200, true, {}},
};

class TitleBoxAnswers : public TitleBoxTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(TitleBoxAnswers, WipeAndShowTheCreditsUnlessABlankAnswered) {
  const AnswerCase& c = GetParam();
  c.script(host);
  const int result = Run();
  if (c.wipe_starts < 0) {
    EXPECT_EQ(result, -1);
    EXPECT_TRUE(host.Delays().empty());
    return;
  }
  ASSERT_EQ(result, -2);
  const auto& delays = host.Delays();
  // Each pass gives 151 delays, and the loop below wants them back to back, with no gap between
  // the two passes.
  ASSERT_EQ(delays.size(), c.credits ? 302u : 151u);
  for (std::size_t i = 0; i < delays.size(); ++i) {
    ASSERT_EQ(delays[i], (HeadlessHost::DelayRecord{c.wipe_starts + 10 * static_cast<int64_t>(i), 10}));
  }
  EXPECT_EQ(DrainKeys(), c.left_queued);
  EXPECT_EQ(Mouse().HideLevel(), -1);
  EXPECT_EQ(CountOf(ScreenPixels(), 180, 150, 450, 299, 7) > 0, c.credits);
}

INSTANTIATE_TEST_SUITE_P(Answers, TitleBoxAnswers, ::testing::ValuesIn(AnswerCases), ByName);

}  // namespace
