// The whole-run fuzzer: its purse rules against hand-made faults, its payout table against the
// game's, and the CI campaign of a million input events in sixteen shards.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/fuzz_campaign.h"
#include "fuzz/purse_watch.h"
#include "game/spin.h"
#include "state/game_state.h"
#include "support/case_names.h"

namespace {

// Pull starts on these reels and moves to Lost, which must differ from them or the watch would not
// see the spin begin.
constexpr std::array<uint16_t, 4> Start = {Spade, Spade, Spade, Spade};
constexpr std::array<uint16_t, 4> Lost = {Heart, Diamond, Club, Spade};
constexpr std::array<uint16_t, 4> Pair = {Club, Club, Heart, Spade};
constexpr std::array<uint16_t, 4> Hearts = {Heart, Heart, Heart, Heart};

GameLook At(int32_t hand, int32_t bet, std::array<uint16_t, 4> reels = Start) {
  return {hand, bet, reels};
}

// A pull of `bet` from `hand` that stops on `reels` and then counts in `steps`, then the bet
// cleared.
std::vector<GameLook> Pull(int32_t hand, int32_t bet, std::array<uint16_t, 4> reels,
                           const std::vector<int32_t>& steps) {
  // The positions here fix the expected fault indexes: 0 is the bet standing, 1 and 2 the reels, 3
  // the first count-up step or, with no steps, the clearing. When `reels` is Lost itself, looks 1
  // and 2 are equal and the watch passes over the second.
  std::vector<GameLook> looks = {At(hand, bet), At(hand, bet, Lost), At(hand, bet, reels)};
  for (const int32_t step : steps) {
    hand += step;
    looks.push_back(At(hand, bet, reels));
  }
  looks.push_back(At(hand, 0, reels));
  return looks;
}

std::vector<int32_t> Repeat(int32_t step, int times) {
  return std::vector<int32_t>(times, step);
}

std::vector<int32_t> Joined(std::vector<int32_t> a, const std::vector<int32_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct WatchCase {
  const char* name;
  std::vector<GameLook> looks;  // from the first, each look follows the one before
  int first_fault;              // index of the look that breaks a rule, or -1
};

std::vector<WatchCase> WatchCases() {
  // Ten coins on four hearts win 150: tens while more than 100 are left, then ones.
  const std::vector<int32_t> hearts_150 = Joined(Repeat(10, 5), Repeat(1, 100));
  // A pair on a bet of 10 owes 20, so with 19 steps, at indexes 3 to 21, the shortfall shows when
  // the bet is cleared, at 22.
  return {
      {"bets of 1, 10, 100 and max",
       {At(5000, 0), At(4999, 1), At(4989, 11), At(4889, 111), At(4000, 1000)},
       -1},
      {"bet max with the hand short of it", {At(300, 400), At(0, 700)}, -1},
      {"bet max from 995", {At(4000, 995), At(3995, 1000)}, -1},
      {"new game from anywhere", {At(123, 456), At(5000, 0)}, -1},
      {"a pair counted in", Pull(4990, 10, Pair, Repeat(1, 20)), -1},
      {"four hearts counted in", Pull(4990, 10, Hearts, hearts_150), -1},
      {"a loss", Pull(4000, 1000, Lost, {}), -1},
      {"a win that ends on 5000 in hand", Pull(4980, 10, Pair, Repeat(1, 20)), -1},
      {"a winning purse, then a new game", {At(200000000, 0), At(5000, 0)}, -1},
      {"a bet that creates coins", {At(5000, 0), At(5000, 10)}, 1},
      {"a bet no key makes", {At(5000, 0), At(4993, 7)}, 1},
      {"bet max short of the maximum", {At(800, 300), At(200, 900)}, 1},
      {"a step past the maximum", {At(4000, 995), At(3990, 1005)}, 1},
      {"coins in hand below 0", {At(5, 0), At(-5, 10)}, 1},
      {"coins back from the machine", {At(4000, 100), At(4050, 50)}, 1},
      {"reels moving with nothing bet", {At(5000, 0), At(5000, 0, Lost)}, 1},
      {"a reel that is no suit", {At(5000, 0), At(5000, 0, {Heart, 7, Club, Club})}, 1},
      {"coins counted in without a pull", {At(4000, 10), At(4001, 10)}, 1},
      {"a loss that pays", Pull(4000, 10, Lost, {1}), 3},
      {"a count-up step too small", Pull(4990, 10, Hearts, Joined({1}, hearts_150)), 3},
      {"a count-up that stops short", Pull(4990, 10, Pair, Repeat(1, 19)), 22},
      {"a win never counted in", Pull(4990, 10, Pair, {}), 3},
      {"a bet during a pull", {At(4000, 10), At(4000, 10, Lost), At(3990, 20, Lost)}, 2},
      {"a new game in the middle of a pull",
       {At(4000, 10), At(4000, 10, Lost), At(5000, 0, Lost)},
       2},
      {"play past a winning purse", {At(200000000, 0), At(199999999, 1)}, 1},
  };
}

class PurseWatchRules : public ::testing::TestWithParam<WatchCase> {};

TEST_P(PurseWatchRules, FindsTheFirstBrokenRule) {
  const WatchCase& c = GetParam();
  // The first look is the watch's starting point and is not judged, so the loop begins at 1. It
  // stops at the first complaint, because Follow keeps a broken look as the base for the next and
  // later verdicts would rest on it.
  PurseWatch watch(c.looks.front());
  int first_fault = -1;
  for (size_t i = 1; i < c.looks.size() && first_fault < 0; ++i) {
    if (!watch.Follow(c.looks[i]).empty()) first_fault = static_cast<int>(i);
  }
  EXPECT_EQ(first_fault, c.first_fault);
}

INSTANTIATE_TEST_SUITE_P(Cases, PurseWatchRules, ::testing::ValuesIn(WatchCases()), ByName);

// The fuzzer's own reading of the payout table agrees with the game's on all 256 reels.
TEST(FuzzPayoutTable, AgreesWithTheGameOnEveryReelCombination) {
  for (int code = 0; code < 256; ++code) {
    for (int reel = 0; reel < 4; ++reel) {
      // Two bits of the code pick each suit, the lowest bits for the first reel: code 5 gives 1,
      // 1, 0, 0, two pairs, which pay 2.
      Reels[static_cast<size_t>(reel)] = static_cast<uint16_t>(Heart + ((code >> (2 * reel)) & 3));
    }
    EXPECT_EQ(ExpectedMultiplier(Reels), PayoutMultiplier()) << code;
  }
  Reels = Start;
}

// A failing run must replay from its seed alone.
TEST(FuzzCampaign, ReplaysTheSameFromTheSameSeed) {
  // Seed 7, 5000 events, 2500 scripted for each run: one run cannot use up the events, so the
  // comparison also covers the runs after the first.
  const CampaignOptions options = {7, 5000, 2500};
  const CampaignReport first = RunCampaign(options), second = RunCampaign(options);
  EXPECT_GT(first.runs, 1u);
  EXPECT_EQ(Summary(first), Summary(second));
}

constexpr int Shards = 16;
constexpr uint64_t EventsPerShard = 62500;  // a million in all

class FuzzShard : public ::testing::TestWithParam<int> {};

TEST_P(FuzzShard, KeepsEveryInvariantAndReachesEveryScreen) {
  // The parameter is the seed. events_per_run keeps its default of 2500, so a shard plays some 25
  // runs, and more when quits cut them short.
  const CampaignReport report = RunCampaign({static_cast<uint64_t>(GetParam()), EventsPerShard});
  std::printf("%s", Summary(report).c_str());
  // Compared with the empty string, so that a failure prints the broken invariant and how to
  // replay it.
  EXPECT_EQ(report.failure, "");
  EXPECT_GE(report.events, EventsPerShard);
  // A campaign that never settled a loss, or one of the wins, would keep the rules without having
  // tried them, so each payout must turn up in each shard.
  for (const int multiplier : {0, 2, 5, 10, 15, 20}) {
    EXPECT_GT(report.purse.spins_by_multiplier[static_cast<size_t>(multiplier)], 0u) << multiplier;
  }
  EXPECT_GT(report.purse.won_games, 0u);
  EXPECT_GT(report.quits, 0u);
  const ScreenTally& seen = report.screens;
  // won_game is not among these; a won game is asked for through the purse tally above instead.
  for (const uint64_t waits :
       {seen.title, seen.main, seen.about_box, seen.quit_dialog, seen.farewell}) {
    EXPECT_GT(waits, 0u);
  }
}

// Range leaves out its end, so the seeds are 1 to 16.
INSTANTIATE_TEST_SUITE_P(Million, FuzzShard, ::testing::Range(1, Shards + 1),
                         [](const auto& info) { return "Shard" + std::to_string(info.param); });

}  // namespace
