// The about box: the starry panel, the scrolling credits, the wait, and the machine drawn again.
#include "dialogs/about_box.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "display/button_bar.h"
#include "state/game_state.h"
#include "support/case_names.h"
#include "support/headless_test.h"
#include "toolkit/screen_probe.h"

namespace {

constexpr int Backdrop = 9;          // stands in for the main screen's starfield
constexpr int64_t ScrollEnd = 3000;  // 30 steps of 100 ms
constexpr int64_t Waiting = 3050;

struct Credit {
  std::string_view text;
  int colour, rest_y, first_step;
};

const Credit Credits[] = {
    {"                Programmer", 14, 150, 1},   {"               Dastremoyle", 10, 170, 3},
    {"               Homepage URL", 14, 210, 7},  {"http://example.org/~dastremoyle/", 10, 230, 9},
    {"              Email Address", 14, 270, 13}, {"         dastremoyle@example.org", 10, 290, 15},
};

// Where a credit stands during step `step`, or 0 before its first step.
int CreditY(const Credit& c, int step) {
  return step < c.first_step ? 0 : 440 - 10 * (step - c.first_step);
}

// Every glyph pixel of the text shows `ink`.
::testing::AssertionResult InkIs(const Framebuffer& s, int x, int y, std::string_view text,
                                 int ink) {
  for (int py = y; py < y + 8; ++py) {
    for (int px = x; px < x + 8 * static_cast<int>(text.size()); ++px) {
      if (GlyphInk(x, y, text, px, py) && PixelOf(s, px, py) != ink) {
        return ::testing::AssertionFailure()
               << "(" << px << ", " << py << ") is " << PixelOf(s, px, py) << ", not " << ink;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

class AboutBoxTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    OpenScreen();
    FillScreen(Backdrop);
    CoinsInHand = 5000;
    CoinsInserted = 0;
    Command = ';';
    // All 600 stars on the panel's top-left pixel, in blue, unless a test says otherwise.
    ScriptRandom(std::vector<uint16_t>(1800, 0));
  }
  int Run() {
    return RunUntilScriptEnds([] { AboutBox(); });
  }
  const Framebuffer& At(int64_t ms) { return host.SnapshotFor(ms)->pixels; }
};

TEST_F(AboutBoxTest, PanelIsBlackWithStarsTakingXThenYThenColour) {
  std::vector<uint16_t> stars = {299, 299, 14, 291, 5, 3, 140, 150, 9};
  stars.resize(1800, 0);
  ScriptRandom(stars);
  host.SnapshotAt(50);
  host.Key(ScrollEnd + 100, 'x');
  ASSERT_EQ(Run(), -2);
  const Framebuffer& s = At(50);
  EXPECT_EQ(PixelOf(s, 150, 80), 1);
  EXPECT_EQ(PixelOf(s, 290, 230), 10);
  EXPECT_EQ(CountOf(s, 150, 80, 440, 380, 0), 291 * 301 - 2);
  // The star square is wider than the panel: these land on the screen beside it.
  EXPECT_EQ(PixelOf(s, 449, 379), 15);
  EXPECT_EQ(PixelOf(s, 441, 85), 4);
  EXPECT_EQ(CountOf(s, 441, 80, 449, 379, Backdrop), 9 * 300 - 2);
  EXPECT_TRUE(AreaIs(s, 149, 80, 149, 380, Backdrop));
  EXPECT_TRUE(AreaIs(s, 150, 79, 449, 79, Backdrop));
}

class AboutBoxScroll : public AboutBoxTest, public ::testing::WithParamInterface<int> {};

// During each step's 100 ms the panel shows exactly the lines that have risen into it.
TEST_P(AboutBoxScroll, EachLineRisesFromY440TenPixelsAStep) {
  const int step = GetParam();
  const int64_t at = (step - 1) * 100 + 50;
  host.SnapshotAt(at);
  host.Key(ScrollEnd + 100, 'x');
  ASSERT_EQ(Run(), -2);
  const Framebuffer& s = At(at);
  Framebuffer want{};
  want[80 * ScreenWidth + 150] = 1;
  for (const Credit& c : Credits) {
    const int y = CreditY(c, step);
    if (y == 0) continue;
    EXPECT_TRUE(InkIs(s, 160, y, c.text, c.colour)) << c.text;
    for (int py = y; py < y + 8; ++py) {
      for (int px = 160; px < 160 + 8 * static_cast<int>(c.text.size()); ++px) {
        if (GlyphInk(160, y, c.text, px, py))
          want[py * ScreenWidth + px] = static_cast<uint8_t>(c.colour);
      }
    }
  }
  for (int y = 80; y <= 380; ++y) {
    for (int x = 150; x <= 440; ++x)
      ASSERT_EQ(PixelOf(s, x, y), PixelOf(want, x, y)) << x << ", " << y;
  }
}

INSTANTIATE_TEST_SUITE_P(Steps, AboutBoxScroll,
                         ::testing::Values(1, 2, 3, 7, 9, 13, 15, 16, 24, 30),
                         [](const auto& info) { return "Step" + std::to_string(info.param); });

TEST_F(AboutBoxTest, ErasedLinesLeaveBlackGapsBelowThePanel) {
  host.Key(ScrollEnd + 100, 'x');
  ASSERT_EQ(Run(), -2);
  // Each line was erased at 450 when first drawn, and at every place it passed below y 381.
  Framebuffer want{};
  want.fill(Backdrop);
  for (const Credit& c : Credits) {
    for (int y = 450; y >= c.rest_y; y -= 10) {
      for (int py = y; py < y + 8; ++py) {
        for (int px = 160; px < 160 + 8 * static_cast<int>(c.text.size()); ++px) {
          if (GlyphInk(160, y, c.text, px, py)) want[py * ScreenWidth + px] = 0;
        }
      }
    }
  }
  for (int y = 381; y <= 459; ++y) {
    for (int x = 150; x <= 449; ++x) {
      ASSERT_EQ(PixelOf(ScreenPixels(), x, y), PixelOf(want, x, y)) << x << ", " << y;
    }
  }
}

// The credit texts are the game's own: each fits the panel, so none leaves a glyph's gap in the
// starfield beside it.
TEST_F(AboutBoxTest, EveryCreditLineStaysInsideThePanel) {
  host.Key(ScrollEnd + 100, 'x');
  ASSERT_EQ(Run(), -2);
  EXPECT_TRUE(AreaIs(441, 80, 639, 459, Backdrop));
}

TEST_F(AboutBoxTest, WaitShowsTheLinesAtRestThenCleanUpRedrawsMachineAndPurse) {
  host.SnapshotAt(Waiting);
  host.Key(ScrollEnd + 100, 'x');
  ASSERT_EQ(Run(), -2);
  const HeadlessHost::Snapshot& waiting = *host.SnapshotFor(Waiting);
  EXPECT_TRUE(waiting.pointer_visible);
  for (const Credit& c : Credits)
    EXPECT_TRUE(InkIs(waiting.pixels, 160, c.rest_y, c.text, c.colour));
  EXPECT_TRUE(AreaIs(waiting.pixels, 150, 298, 440, 380, 0));

  const Framebuffer& s = ScreenPixels();
  EXPECT_TRUE(AreaIs(s, 300, 140, 320, 190, 7));  // the machine body
  EXPECT_GT(CountOf(s, 150, 350, 440, 357, 0), 0);
  EXPECT_LT(CountOf(s, 150, 350, 440, 357, 0), 291 * 8);  // the purse readout on the panel
  for (const Credit& c : Credits) {
    EXPECT_TRUE(InkIs(s, 160, c.rest_y, c.text.substr(0, 4), 0));  // left of the machine: erased
  }
  EXPECT_TRUE(AreaIs(s, 12, 460, 80, 460, 0));  // the Credit button drawn pressed
  EXPECT_TRUE(AreaIs(s, 12, 478, 81, 478, 15));
  EXPECT_FALSE(Tones().empty());  // ChangeBet's chirp
  EXPECT_EQ(Command, NoCommand);
  EXPECT_EQ(PointerCol, 10000);
  EXPECT_EQ(PointerRow, 10000);
  EXPECT_EQ(Mouse().HideLevel(), 0);
  EXPECT_EQ(GetColor(), 14);
  EXPECT_EQ(GetFillColor(), 7);
  EXPECT_EQ(GetTextFont(), DefaultFont);
  EXPECT_EQ(CoinsInHand, 5000);
}

struct WaitCase {
  const char* name;
  std::function<void(HeadlessHost&)> script;
  int64_t ends_at;  // -1: the wait is still going on when the script runs out
  std::vector<uint8_t> left_queued;
};

const WaitCase WaitCases[] = {
    {"Key", [](HeadlessHost& h) { h.Key(3500, 'x'); }, 3500, {}},
    {"CtrlAIsIgnored", [](HeadlessHost& h) { h.Key(3500, 1); }, -1, {}},
    {"CtrlAThenKey",
     [](HeadlessHost& h) {
       h.Key(3500, 1);
       h.Key(3600, 13);
     },
     3600,
     {}},
    {"F1LeavesItsSecondCode", [](HeadlessHost& h) { h.Extended(3500, 59); }, 3500, {59}},
    {"ClickInTheTopLeftCell", [](HeadlessHost& h) { h.Click(3500, 3, 5); }, 3500, {}},
    {"ClickEndsAtTheRelease",
     [](HeadlessHost& h) {
       h.Press(3500, 300, 300);
       h.Release(3700, 20, 20);
     },
     3700,
     {}},
    {"RightClickDoesNothing",
     [](HeadlessHost& h) {
       h.Press(3500, 300, 300, RightButton);
       h.Release(3600, 300, 300, RightButton);
     },
     -1,
     {}},
    {"KeyTypedDuringTheScroll", [](HeadlessHost& h) { h.Text(500, "ab"); }, ScrollEnd, {'b'}},
    {"ClickDuringTheScrollIsLost", [](HeadlessHost& h) { h.Click(500, 300, 300); }, -1, {}},
    {"ButtonHeldWhenTheScrollEnds",
     [](HeadlessHost& h) {
       h.Press(2500, 300, 300);
       h.Release(4000, 300, 300);
     },
     4000,
     {}},
};

class AboutBoxWait : public AboutBoxTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(AboutBoxWait, EndsOnAKeyOrAClick) {
  const WaitCase& c = GetParam();
  c.script(host);
  const int result = Run();
  if (c.ends_at < 0) {
    EXPECT_EQ(result, -1);
    return;
  }
  ASSERT_EQ(result, -2);
  ASSERT_GT(host.Delays().size(), 30u);
  EXPECT_EQ(host.Delays()[29], (HeadlessHost::DelayRecord{2900, 100}));
  EXPECT_EQ(host.Delays()[30].start_ms, c.ends_at);  // the first pause of ChangeBet's chirp
  EXPECT_EQ(DrainKeys(), c.left_queued);
}

INSTANTIATE_TEST_SUITE_P(Answers, AboutBoxWait, ::testing::ValuesIn(WaitCases), ByName);

}  // namespace
