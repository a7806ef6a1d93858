// The payout table over every reel outcome, and which orderings of symbols pay.
#include <gtest/gtest.h>

#include <array>
#include <map>

#include "game/spin.h"
#include "state/game_state.h"
#include "support/case_names.h"

namespace {

using Reel4 = std::array<uint16_t, 4>;

// Sets the global Reels and reads PayoutMultiplier and MatchCount back. The first test counts
// multipliers over the whole space of outcomes, the table pins single orderings, and the last test
// checks the match count by itself. Each test writes all four reels before it asks, so none
// depends on what another left.
TEST(PayoutTable, CountsOverAllTwoHundredFiftySixOutcomes) {
  std::map<int, int> outcomes;
  for (int n = 0; n < 256; ++n) {
    // Two bits of n choose each reel, lowest bits first: n = 27 gives Heart plus 3, 2, 1, 0. This
    // needs the four suits to be consecutive values from Heart.
    for (int i = 0; i < 4; ++i) Reels[i] = static_cast<uint16_t>(Heart + ((n >> (2 * i)) & 3));
    ++outcomes[PayoutMultiplier()];
  }
  // The 60 are 24 of XXYZ, 24 of XYZZ and 12 of XXYY. Comparing whole maps also fails on a
  // multiplier not listed.
  EXPECT_EQ(outcomes, (std::map<int, int>{{20, 1}, {15, 1}, {10, 2}, {5, 48}, {2, 60}, {0, 144}}));
}

struct PayoutCase {
  const char* name;
  Reel4 reels;
  int multiplier;
};

// X, Y, Z stand for different symbols.
constexpr uint16_t X = Club, Y = Heart, Z = Spade;

class PayoutOrder : public ::testing::TestWithParam<PayoutCase> {};

TEST_P(PayoutOrder, PaysItsMultiplier) {
  Reels = GetParam().reels;
  EXPECT_EQ(PayoutMultiplier(), GetParam().multiplier);
}

// A pair pays only as the first two or the last two reels, so XYYZ gives 0.
INSTANTIATE_TEST_SUITE_P(
    Orderings, PayoutOrder,
    ::testing::Values(PayoutCase{"FourSpades", {Spade, Spade, Spade, Spade}, 20},
                      PayoutCase{"FourHearts", {Heart, Heart, Heart, Heart}, 15},
                      PayoutCase{"FourClubs", {Club, Club, Club, Club}, 10},
                      PayoutCase{"FourDiamonds", {Diamond, Diamond, Diamond, Diamond}, 10},
                      PayoutCase{"OddReelFirst", {Y, X, X, X}, 5},
                      PayoutCase{"OddReelSecond", {X, Y, X, X}, 5},
                      PayoutCase{"OddReelThird", {X, X, Y, X}, 5},
                      PayoutCase{"OddReelFourth", {X, X, X, Y}, 5},
                      PayoutCase{"XXYZ", {X, X, Y, Z}, 2}, PayoutCase{"XYZZ", {X, Y, Z, Z}, 2},
                      PayoutCase{"XXYY", {X, X, Y, Y}, 2}, PayoutCase{"XYYZ", {X, Y, Y, Z}, 0},
                      PayoutCase{"XYXZ", {X, Y, X, Z}, 0}, PayoutCase{"XYZX", {X, Y, Z, X}, 0},
                      PayoutCase{"XYXY", {X, Y, X, Y}, 0}, PayoutCase{"XYYX", {X, Y, Y, X}, 0},
                      PayoutCase{"AllDifferent", {Heart, Diamond, Club, Spade}, 0}),
    ByName);

TEST(MatchCount, CountsTheReelItselfAndItsEquals) {
  Reels = {Club, Heart, Club, Club};
  EXPECT_EQ(MatchCount(1), 3);
  // Reels are numbered from 1, so this asks about the lone Heart.
  EXPECT_EQ(MatchCount(2), 1);
  EXPECT_EQ(MatchCount(4), 3);
  Reels = {Spade, Spade, Heart, Heart};
  EXPECT_EQ(MatchCount(3), 2);
}

}  // namespace
