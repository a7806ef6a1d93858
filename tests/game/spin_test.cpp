// A pull of the lever with fixed reels: lever figure, 25 frames, payout, count-up, bet cleared.
#include "game/spin.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "display/machine_face.h"
#include "display/screen_checks.h"
#include "purse/purse.h"
#include "state/game_state.h"
#include "support/headless_test.h"

namespace {

using Reel4 = std::array<uint16_t, 4>;

// Pulls the lever on a simulated clock and checks what was on screen, what was heard and how long
// each wait took. FrameStart and FrameReels model the expected timing and symbols; RandomFor turns
// the same model into the random numbers that Pull scripts, so the game has to reproduce it. The
// count-up tests call CountUpWinnings directly, so their times start at 0 rather than at SpinEnd.
constexpr int Frames = 25;
constexpr int64_t LeverMs = 300;

// When frame f (0-based) starts: after the lever and the earlier frames' ticks and pauses.
int64_t FrameStart(int f) {
  int64_t at = LeverMs;
  // A frame is a 100 ms tick and a pause that grows by 10 ms: frame 0 starts at 300, frame 1 at
  // 450, frame 2 at 610.
  for (int j = 0; j < f; ++j) at += 100 + 50 + 10 * j;
  return at;
}
// 300 + 25 * 150 + 10 * (0 + ... + 24) = 7050 ms.
const int64_t SpinEnd = FrameStart(Frames);

// The reels of frame f: they cycle through the suits, and the last frame shows `last`.
Reel4 FrameReels(int f, const Reel4& last) {
  if (f == Frames - 1) return last;
  Reel4 reels;
  // Every reel changes from one cycling frame to the next, so a reel that was not redrawn shows
  // up.
  for (int r = 0; r < 4; ++r) reels[r] = static_cast<uint16_t>(Heart + (f + r) % 4);
  return reels;
}

std::vector<uint16_t> RandomFor(const Reel4& last) {
  std::vector<uint16_t> values;
  for (int f = 0; f < Frames; ++f) {
    // The scripted numbers are offsets from Heart, one per reel in reel order, 100 for the whole
    // spin.
    for (const uint16_t symbol : FrameReels(f, last)) values.push_back(symbol - Heart);
  }
  return values;
}

std::vector<uint16_t> DelaysFrom(const HeadlessHost& host, int64_t from_ms) {
  std::vector<uint16_t> ms;
  for (const auto& delay : host.Delays()) {
    // A delay starting exactly at from_ms counts, so SpinEnd selects what follows the last frame's
    // pause.
    if (delay.start_ms >= from_ms) ms.push_back(delay.ms);
  }
  return ms;
}

class Spin : public HeadlessTest {
 protected:
  void SetUp() override {
    // The override replaces the base fixture's set-up, so it has to call it.
    HeadlessTest::SetUp();
    OpenScreen();
    Reels = {Spade, Spade, Spade, Spade};
    DrawMachine();
  }
  void Pull(int32_t hand, int32_t bet, const Reel4& last) {
    CoinsInHand = hand;
    CoinsInserted = bet;
    ShowPurse(true);
    // The script must be in place before the pull, which draws from it at once.
    ScriptRandom(RandomFor(last));
    PullSlot();
  }
};

TEST_F(Spin, TopWinPullsTheLeverRunsTheFramesAndCountsTwentyThousand) {
  host.SnapshotAt(LeverMs / 2);
  // Snapshots are requested before the pull because PullSlot runs to its end before returning. 50
  // ms is the middle of the frame's tick.
  for (int f = 0; f < Frames; ++f) host.SnapshotAt(FrameStart(f) + 50);
  Pull(4000, 1000, {Spade, Spade, Spade, Spade});
  // Stops here if a snapshot is lacking, before the lookups below are dereferenced.
  ASSERT_EQ(host.Snapshots().size(), 1u + Frames);

  // The lever pulled down: knob gone, the shaft's white edge painted over, the white ball.
  const Framebuffer& pulled = host.SnapshotFor(LeverMs / 2)->pixels;
  // The cast to int makes a failure print a number, not a character.
  auto at = [&](int x, int y) { return int{pulled[y * ScreenWidth + x]}; };
  EXPECT_EQ(at(423, 173), 0);
  EXPECT_EQ(at(419, 190), 7);
  EXPECT_EQ(at(424, 190), 7);
  EXPECT_EQ(at(410, 205), 7);
  EXPECT_EQ(at(427, 205), 15);
  EXPECT_EQ(at(427, 195), 15);
  EXPECT_EQ(at(437, 205), 15);
  EXPECT_TRUE(ShowsMessage(pulled, "Slot pulled"));

  for (int f = 0; f < Frames; ++f) {
    EXPECT_TRUE(ShowsReels(host.SnapshotFor(FrameStart(f) + 50)->pixels,
                           FrameReels(f, {Spade, Spade, Spade, Spade})))
        << "frame " << f + 1;
  }

  std::vector<uint16_t> delays = {300};
  std::vector<Tone> tones;
  for (int f = 0; f < Frames; ++f) {
    delays.insert(delays.end(), {100, static_cast<uint16_t>(50 + 10 * f)});
    tones.insert(tones.end(), {{FrameStart(f), 500}, {FrameStart(f) + 100, 0}});
  }
  // A step size is kept while more than ten times its value is left: 20000 goes down by 1000 to
  // 10000, by 100 to 1000, by 10 to 100, then by 1.
  constexpr int Steps = 290;  // 10 of 1000, 90 of 100, 90 of 10, 100 of 1
  for (int step = 0; step < Steps; ++step) {
    const int64_t start = SpinEnd + 150 * step;
    delays.insert(delays.end(), {50, 100});
    tones.insert(tones.end(), {{start, 8000}, {start + 50, 3000}, {start + 150, 0}});
  }
  EXPECT_EQ(DelaysFrom(host, 0), delays);
  EXPECT_EQ(TonesAfter(Tones(), 0), tones);

  // The win is 20 * 1000 on top of the 4000 in hand; the bet itself is not handed back.
  EXPECT_EQ(CoinsInHand, 24000);
  EXPECT_EQ(CoinsInserted, 0);
  EXPECT_EQ(GetColor(), 10);
  const Framebuffer shot = ScreenPixels();
  EXPECT_TRUE(ShowsMessage(shot, "Win 20000 coin(s)"));
  EXPECT_TRUE(ShowsReels(shot, {Spade, Spade, Spade, Spade}));
  EXPECT_TRUE(ShowsPurse(shot, 24000));
  // The lever is back at rest, as the machine face draws it.
  EXPECT_TRUE(MatchesDrawing(shot, {399, 160, 440, 216}, 0, [] { DrawMachine(); }));
}

TEST_F(Spin, LossAnnouncesZeroAndClearsTheBet) {
  Pull(4000, 300, {Heart, Diamond, Club, Spade});
  // A win of 0 takes no count-up steps, so nothing waits after the spin.
  EXPECT_EQ(DelaysFrom(host, SpinEnd), std::vector<uint16_t>{});
  EXPECT_EQ(CoinsInHand, 4000);
  EXPECT_EQ(CoinsInserted, 0);
  EXPECT_TRUE(ShowsMessage(ScreenPixels(), "Win 0 coin(s)"));
}

TEST_F(Spin, WinIsTheBetTimesTheMultiplier) {
  Pull(0, 10, {Heart, Heart, Heart, Heart});
  EXPECT_EQ(CoinsInHand, 150);
  EXPECT_TRUE(ShowsMessage(ScreenPixels(), "Win 150 coin(s)"));
}

using CountUp = Spin;

TEST_F(CountUp, WinOfOneHundredAndOneIsOneTenThenSingleCoins) {
  CoinsInHand = 5000;
  ShowPurse(true);
  // A step lasts 150 ms, so 149 and 299 fall just before the first and second steps end.
  host.SnapshotAt(149);
  host.SnapshotAt(299);
  CountUpWinnings(101);
  ASSERT_EQ(host.Snapshots().size(), 2u);
  EXPECT_TRUE(ShowsPurse(host.SnapshotFor(149)->pixels, 5010));
  EXPECT_TRUE(ShowsPurse(host.SnapshotFor(299)->pixels, 5011));
  // One ten and 91 single coins make 92 steps of two delays each.
  EXPECT_EQ(DelaysFrom(host, 0).size(), 2u * 92);
  EXPECT_EQ(CoinsInHand, 5101);
  EXPECT_TRUE(ShowsPurse(ScreenPixels(), 5101));
}

TEST_F(CountUp, InHandMovesOnWhenTheNumberGainsADigit) {
  // 9990 + 10 gains a fifth digit in the first step, so the old "in hand." must be erased 8 pixels
  // to the left of the new one.
  CoinsInHand = 9990;
  ShowPurse(true);
  host.SnapshotAt(149);
  CountUpWinnings(200);  // a step of 10 first
  ASSERT_EQ(host.Snapshots().size(), 1u);
  EXPECT_TRUE(ShowsPurse(host.SnapshotFor(149)->pixels, 10000));
  EXPECT_EQ(CoinsInHand, 10190);
  EXPECT_TRUE(ShowsPurse(ScreenPixels(), 10190));
}

}  // namespace
