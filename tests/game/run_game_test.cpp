// Whole runs of the game: the main screen after start-up, and the way out.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "display/screen_checks.h"
#include "game/command_loop.h"
#include "state/game_state.h"
#include "support/case_names.h"
#include "support/headless_test.h"

namespace {

using RunGameTest = HeadlessTest;

TEST_F(RunGameTest, MainScreenAfterStartUp) {
  // Every star lands at (262, 358), in the patch that start-up blanks under the purse.
  std::vector<uint16_t> stars;
  for (int s = 0; s < 2000; ++s) stars.insert(stars.end(), {249, 328, 13});
  ScriptRandom(stars);
  host.Key(100, ' ');  // the title box
  EXPECT_EQ(RunUntilScriptEnds([] { RunGame(); }), -1);

  EXPECT_EQ(CoinsInHand, 5000);
  EXPECT_EQ(CoinsInserted, 0);
  EXPECT_EQ(Command, NoCommand);
  EXPECT_FALSE(QuitRequested);
  EXPECT_TRUE(Mouse().PointerVisible());
  const Framebuffer shot = ScreenPixels();
  auto at = [&](int x, int y) { return int{shot[y * ScreenWidth + x]}; };

  // Window frame: blue strip, grey borders, the close box.
  EXPECT_EQ(at(300, 20), 1);
  EXPECT_EQ(at(621, 20), 1);
  EXPECT_EQ(at(10, 300), 7);
  EXPECT_EQ(at(620, 300), 7);
  EXPECT_EQ(at(300, 28), 7);
  EXPECT_TRUE(ShowsBevel(shot, 603, 12, 14, 12, true));
  EXPECT_TRUE(TextIs(shot, 15, 15, "Corvane Version 3", 15, 1));

  // Machine body, its raised edge, the lever knob's widest and narrowest lines.
  EXPECT_EQ(at(300, 140), 7);
  EXPECT_EQ(at(199, 200), 15);
  EXPECT_EQ(at(300, 330), 0);
  for (int x = 412; x <= 435; ++x) {
    EXPECT_EQ(at(x, 173), x >= 413 && x <= 434 ? 15 : 0) << x;
    EXPECT_EQ(at(x, 168), x >= 418 && x <= 429 ? 15 : 0) << x;
  }
  EXPECT_TRUE(ShowsBevel(shot, 250, 200, 100, 20, false));
  EXPECT_TRUE(ShowsReels(shot, {Spade, Spade, Spade, Spade}));
  EXPECT_TRUE(ShowsBevel(shot, 214, 297, 177, 15, false));
  EXPECT_TRUE(ShowsMessageAt(shot, 270, "Message Box"));

  // The purse, and the blanked patch below it where the stars fell.
  EXPECT_TRUE(TextIs(shot, 220, 350, "You have ", 10, 0));
  EXPECT_TRUE(TextIs(shot, 292, 350, "5000", 14, 0));
  EXPECT_TRUE(TextIs(shot, 332, 350, "in hand.", 10, 0));
  EXPECT_EQ(at(262, 358), 0);

  EXPECT_TRUE(ShowsButtonsRaisedBut(shot, 0));
  for (const ButtonFacts& b : ButtonTable) {
    EXPECT_TRUE(TextIs(shot, b.label_x, 465, b.label, 0, 7)) << b.label;
  }
}

TEST_F(RunGameTest, EscAndYesEndTheRunWithExitCodeZero) {
  host.Key(100, ' ');   // the title box
  host.Key(3000, 27);   // the quit dialog, with no button pressed and no pause
  host.Key(3500, 'y');  // confirmed
  host.Key(6000, ' ');  // the farewell screen
  host.SnapshotAt(3200);
  int code = -3;
  EXPECT_EQ(RunUntilScriptEnds([&] { code = RunGame(); }), -2);
  ASSERT_EQ(host.Snapshots().size(), 1u);
  EXPECT_TRUE(ShowsButtonsRaisedBut(host.Snapshots()[0].pixels, 0));
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(QuitRequested);
  EXPECT_FALSE(GraphicsOpen());
  EXPECT_TRUE(Mouse().PointerVisible());
  for (const auto& delay : host.Delays()) {
    EXPECT_FALSE(delay.start_ms == 3000 && delay.ms == 80);
  }
}

// ";" and F1, whose second code is that of ";".
class CreditKey : public HeadlessTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CreditKey, OpensTheAboutBoxAtOnceWithItsButtonPressed) {
  host.Key(100, ' ');  // the title box
  if (GetParam()) {
    host.Extended(3000, ';');
  } else {
    host.Key(3000, ';');
  }
  host.Key(10000, 'x');  // closes the box
  host.SnapshotAt(3050);
  EXPECT_EQ(RunUntilScriptEnds([] { RunGame(); }), -1);
  ASSERT_EQ(host.Snapshots().size(), 1u);
  EXPECT_TRUE(ShowsButtonsRaisedBut(host.Snapshots()[0].pixels, 1));
  const auto first = std::find_if(host.Delays().begin(), host.Delays().end(),
                                  [](const auto& delay) { return delay.start_ms >= 3000; });
  ASSERT_NE(first, host.Delays().end());
  EXPECT_NE(first->ms, 80);                               // no pause before the box
  EXPECT_TRUE(ShowsButtonsRaisedBut(ScreenPixels(), 0));  // raised by the tail
}

INSTANTIATE_TEST_SUITE_P(SemicolonAndF1, CreditKey, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "F1" : "Semicolon"; });

}  // namespace
