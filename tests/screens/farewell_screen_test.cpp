// The farewell screen: the box of thanks on a cleared screen, its wait, the closing wipe and pause.
#include "screens/farewell_screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "mouse/mouse_calls.h"
#include "support/case_names.h"
#include "support/headless_test.h"
#include "toolkit/screen_probe.h"

namespace {

// Milliseconds on the host's clock when the player acts. Snapshots at 50 come before it and show
// the screen still waiting.
constexpr int64_t Answer = 100;

class FarewellScreenTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    OpenScreen();
    SetFillPattern(SolidFill, 9);  // what the command loop left
    Bar(0, 0, ScreenWidth - 1, ScreenHeight - 1);
    ShowPointer();
  }
  int Run() {
    return RunUntilScriptEnds([] { FarewellScreen(); });
  }
};

TEST_F(FarewellScreenTest, ThanksInAGreyBoxOnACleanedScreen) {
  host.SnapshotAt(50);
  host.Key(Answer, 'x');
  ASSERT_EQ(Run(), -2);
  const HeadlessHost::Snapshot& shown = *host.SnapshotFor(50);
  const Framebuffer& s = shown.pixels;
  EXPECT_TRUE(shown.pointer_visible);
  EXPECT_TRUE(AreaIs(s, 180, 150, 449, 150, 15));
  EXPECT_TRUE(AreaIs(s, 180, 150, 180, 299, 15));
  EXPECT_TRUE(AreaIs(s, 180, 300, 450, 300, 0));
  EXPECT_TRUE(AreaIs(s, 450, 150, 450, 300, 0));
  EXPECT_TRUE(TextIs(s, 245, 210, "Thanks for trying", 0, 7));
  EXPECT_TRUE(TextIs(s, 265, 230, "this program.", 0, 7));
  EXPECT_TRUE(TextIs(s, 370, 280, "- tesmor", 0, 7));
  // Grey is checked only in the rows free of text: above the first line, then between the second
  // line and the last.
  EXPECT_TRUE(AreaIs(s, 181, 151, 449, 209, 7));
  EXPECT_TRUE(AreaIs(s, 181, 238, 449, 279, 7));
  EXPECT_TRUE(AreaIs(s, 0, 0, 639, 149, 0));
  EXPECT_TRUE(AreaIs(s, 0, 301, 639, 479, 0));
  EXPECT_TRUE(AreaIs(s, 0, 150, 179, 300, 0));
  EXPECT_TRUE(AreaIs(s, 451, 150, 639, 300, 0));
}

struct EndCase {
  const char* name;
  // Takes the host as an argument because the table is built before any fixture exists.
  std::function<void(HeadlessHost&)> script;
  int64_t wipe_starts;  // -1: the wait is still going on when the script runs out
  std::vector<uint8_t> left_queued;
};

const EndCase EndCases[] = {
    {"Key", [](HeadlessHost& h) { h.Key(Answer, 'x'); }, Answer, {}},
    {"Click", [](HeadlessHost& h) { h.Click(Answer, 4, 4); }, Answer, {}},
    {"FunctionKeyByItsFirstCode", [](HeadlessHost& h) { h.Extended(Answer, 59); }, Answer, {59}},
    {"CtrlADoesNotEndIt", [](HeadlessHost& h) { h.Key(Answer, 1); }, -1, {}},
    {"RightClickDoesNotEndIt",
     [](HeadlessHost& h) {
       h.Press(Answer, 300, 300, RightButton);
       h.Release(Answer + 10, 300, 300, RightButton);
     },
     -1,
     {}},
    {"KeysDuringTheWipeAreNotRead",
     [](HeadlessHost& h) {
       h.Key(Answer, 'x');
       h.Text(500, "ab");
       h.Key(1700, 'c');
     },
     Answer,
     {'a', 'b', 'c'}},
    {"ButtonHeldWhenTheWaitStarts",
     [](HeadlessHost& h) {
       h.Press(0, 300, 300);
       h.Release(300, 300, 300);
     },
     300,
     {}},
};

class FarewellScreenEnds : public FarewellScreenTest,
                           public ::testing::WithParamInterface<EndCase> {};

TEST_P(FarewellScreenEnds, OnAKeyOrAClickWithTheWholeScreenBlack) {
  const EndCase& c = GetParam();
  c.script(host);
  host.SnapshotAt(50);
  const int result = Run();
  if (c.wipe_starts < 0) {
    EXPECT_EQ(result, -1);
    EXPECT_TRUE(host.Delays().empty());
    return;
  }
  ASSERT_EQ(result, -2);
  const auto& delays = host.Delays();
  ASSERT_EQ(delays.size(), 152u);
  for (std::size_t i = 0; i < 151; ++i) {
    ASSERT_EQ(delays[i],
              (HeadlessHost::DelayRecord{c.wipe_starts + 10 * static_cast<int64_t>(i), 10}));
  }
  EXPECT_EQ(delays[151], (HeadlessHost::DelayRecord{c.wipe_starts + 1510, 200}));
  EXPECT_TRUE(AreaIs(0, 0, 639, 479, 0));
  EXPECT_EQ(DrainKeys(), c.left_queued);
  EXPECT_FALSE(Mouse().PointerVisible());
  EXPECT_EQ(Mouse().HideLevel(), -1);
  EXPECT_EQ(GetColor(), 0);
  EXPECT_EQ(GetFillColor(), 7);
  // A button already held: the baseline waits for its release with the pointer still hidden.
  EXPECT_EQ(host.SnapshotFor(50)->pointer_visible, c.wipe_starts == Answer);
}

INSTANTIATE_TEST_SUITE_P(Answers, FarewellScreenEnds, ::testing::ValuesIn(EndCases), ByName);

TEST_F(FarewellScreenTest, TheWipeTakesTheEvenRowsDownThenTheOddRowsUp) {
  host.Key(Answer, 'x');
  // The 76 even rows from 150 to 300 take 760 ms, so 755 falls in the wait after the last of them,
  // before any odd row is touched.
  host.SnapshotAt(Answer + 755);
  ASSERT_EQ(Run(), -2);
  const Framebuffer& half = host.SnapshotFor(Answer + 755)->pixels;
  for (int y = 150; y <= 300; y += 2) ASSERT_TRUE(AreaIs(half, 180, y, 450, y, 0)) << y;
  // Row 151 is odd and must still show the box: white left edge, grey inside. Its right edge is
  // black with or without the wipe.
  EXPECT_TRUE(AreaIs(half, 180, 151, 180, 151, 15));
  EXPECT_TRUE(AreaIs(half, 181, 151, 449, 151, 7));
  EXPECT_TRUE(AreaIs(half, 450, 151, 450, 151, 0));
}

}  // namespace
