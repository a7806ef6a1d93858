/*
 * Judges the game by comparing one look at its coins and reels with the next. Follow range-checks
 * the new look and, if it differs from the last, hands both to Judge, which picks the one rule
 * that could explain the move. A pull spans many looks, so spun_, win_ and counted_ carry its
 * progress from the first moving reel to the settlement or new game that ends it. An empty string
 * means the move is allowed; otherwise the text names the broken rule.
 */
#include "fuzz/purse_watch.h"

#include <algorithm>

#include "game/command_loop.h"
#include "purse/purse.h"
#include "state/game_state.h"

namespace {

std::string Describe(const GameLook& look) {
  std::string text =
      std::to_string(look.hand) + " in hand, " + std::to_string(look.bet) + " inserted, reels";
  for (const uint16_t reel : look.reels) text += " " + std::to_string(reel);
  return text;
}

std::string Broken(const std::string& what, const GameLook& before, const GameLook& now) {
  return what + " (from " + Describe(before) + " to " + Describe(now) + ")";
}

std::string OutOfRange(const GameLook& look) {
  if (look.hand < 0) return "coins in hand below 0: " + Describe(look);
  if (look.bet < 0 || look.bet > MaximumBet) return "the bet outside 0-1000: " + Describe(look);
  for (const uint16_t reel : look.reels) {
    if (reel < Heart || reel > Spade) return "a reel that is not a suit: " + Describe(look);
  }
  return {};
}

bool IsFreshGame(const GameLook& look) {
  return look.hand == StartingCoins && look.bet == 0;
}

// Bet 1, 10 or 100: the step fits under the maximum and the hand pays it.
bool IsCoinStep(const GameLook& before, int32_t moved) {
  return (moved == 1 || moved == 10 || moved == 100) && before.bet + moved <= MaximumBet &&
         before.hand >= moved;
}

// Bet max: the bet filled to 1000, or everything in hand when that is not enough.
bool IsFillToMaximum(const GameLook& before, const GameLook& now) {
  // FollowBet has already checked that no coin was lost, so testing one side is enough here. With
  // 800 in hand and 300 inserted the total of 1100 covers the maximum, and the bet must reach
  // 1000; with 300 and 400 it does not, and the hand must be emptied.
  if (before.bet >= MaximumBet) return false;
  if (before.hand + before.bet >= MaximumBet) return now.bet == MaximumBet;
  return before.hand > 0 && now.hand == 0;
}

}  // namespace

GameLook LookAtGame() {
  return {CoinsInHand, CoinsInserted, Reels};
}

int ExpectedMultiplier(const std::array<uint16_t, 4>& reels) {
  const auto alike = [&](uint16_t symbol) {
    return static_cast<int>(std::count(reels.begin(), reels.end(), symbol));
  };
  if (alike(reels[0]) == 4) {
    if (reels[0] == Spade) return 20;
    return reels[0] == Heart ? 15 : 10;
  }
  for (const uint16_t reel : reels) {
    if (alike(reel) == 3) return 5;
  }
  // Pairs count by position: reels 1 and 2, or reels 3 and 4. Heart, Club, Club, Spade holds two
  // clubs and still pays nothing.
  return reels[0] == reels[1] || reels[2] == reels[3] ? 2 : 0;
}

int32_t ExpectedCountStep(int32_t left) {
  // The comparisons are strict, so a remainder of exactly 100 goes by ones: a win of 150 takes
  // five steps of 10 and then a hundred of 1.
  if (left > 10000) return 1000;
  if (left > 1000) return 100;
  if (left > 100) return 10;
  return 1;
}

std::string PurseWatch::Follow(const GameLook& now) {
  std::string broken = OutOfRange(now);
  if (broken.empty() && now != last_) broken = Judge(last_, now);
  last_ = now;
  return broken;
}

void PurseWatch::Adopt(const GameLook& now) {
  last_ = now;
  EndPull();
}

std::string PurseWatch::Judge(const GameLook& before, const GameLook& now) {
  if (now.reels != before.reels) return FollowSpinFrame(before, now);
  // A pull that leaves exactly 5000 in hand settles; it does not start a new game.
  if (spun_ && now.bet == 0 && now.hand == before.hand) return FollowSettlement(before, now);
  // Tested before the winning-purse rule, because a new game is the one permitted way on from such
  // a purse. That rule spares a pull under way, whose count-up may pass 200,000,000 before it
  // ends.
  if (IsFreshGame(now)) return FollowNewGame(before);
  if (before.hand >= WinningPurse && !spun_) {
    return Broken("the game went on past a winning purse", before, now);
  }
  if (now.bet > before.bet) return FollowBet(before, now);
  if (now.bet == before.bet) return FollowCountStep(before, now);
  if (now.bet == 0) return FollowSettlement(before, now);
  return Broken("coins went back from the machine to the hand", before, now);
}

// The reels move only in a pull, which needs coins inserted and comes before the count-up.
std::string PurseWatch::FollowSpinFrame(const GameLook& before, const GameLook& now) {
  if (before.bet == 0) return Broken("the reels moved with no coins inserted", before, now);
  if (now.hand != before.hand || now.bet != before.bet) {
    return Broken("the reels and the purse changed together", before, now);
  }
  if (counted_ > 0) return Broken("the reels moved during the count-up", before, now);
  spun_ = true;
  return {};
}

// A new game may come at any time, except in the middle of a pull: a pull that wins the game
// is paid in full and the new game follows at once.
std::string PurseWatch::FollowNewGame(const GameLook& before) {
  const GameLook now = {StartingCoins, 0, before.reels};
  if (spun_) {
    if (std::string unpaid = CheckPaidInFull(before); !unpaid.empty()) return unpaid;
    if (before.hand < WinningPurse) return Broken("a new game cut a pull short", before, now);
  }
  if (before.hand >= WinningPurse) ++tally_.won_games;
  ++tally_.new_games;
  EndPull();
  return {};
}

std::string PurseWatch::FollowBet(const GameLook& before, const GameLook& now) {
  const int32_t moved = now.bet - before.bet;
  if (spun_) return Broken("coins went in during a pull", before, now);
  if (now.hand != before.hand - moved) return Broken("a bet created or lost coins", before, now);
  if (!IsCoinStep(before, moved) && !IsFillToMaximum(before, now)) {
    return Broken("a bet that no bet key makes", before, now);
  }
  ++tally_.bets;
  return {};
}

std::string PurseWatch::FollowCountStep(const GameLook& before, const GameLook& now) {
  if (now.hand < before.hand)
    return Broken("coins left the hand with the bet standing", before, now);
  if (!spun_) return Broken("coins came into the hand without a pull", before, now);
  // The first step fixes what the pull owes, from the bet still standing and the stopped reels: 10
  // on four hearts owes 150. FollowSpinFrame refuses further reel movement from then on, so win_
  // holds until EndPull.
  if (counted_ == 0) {
    win_ = before.bet * ExpectedMultiplier(now.reels);
    if (win_ == 0) return Broken("a losing spin paid coins", before, now);
  }
  const int32_t due = ExpectedCountStep(win_ - counted_);
  // ExpectedCountStep returns 1 even when nothing is left, so a step beyond the full win has to be
  // caught by comparing counted_ with win_.
  if (counted_ >= win_ || now.hand - before.hand != due) {
    return Broken("a count-up step of " + std::to_string(now.hand - before.hand) + " where " +
                      std::to_string(due) + " was due (win " + std::to_string(win_) + ", counted " +
                      std::to_string(counted_) + ")",
                  before, now);
  }
  counted_ += due;
  ++tally_.count_steps;
  return {};
}

std::string PurseWatch::FollowSettlement(const GameLook& before, const GameLook& now) {
  if (!spun_) return Broken("the bet was cleared without a pull", before, now);
  if (now.hand != before.hand) return Broken("the bet was cleared with coins moving", before, now);
  if (std::string unpaid = CheckPaidInFull(before); !unpaid.empty()) return unpaid;
  EndPull();
  return {};
}

std::string PurseWatch::CheckPaidInFull(const GameLook& settled) {
  const int multiplier = ExpectedMultiplier(settled.reels);
  // Worked out afresh because win_ stays 0 until a count-up begins. A loss then compares 0 with 0,
  // while an unpaid pair on a bet of 10 shows 0 against 20.
  const int32_t owed = settled.bet * multiplier;
  if (counted_ != owed) {
    return "a spin paid " + std::to_string(counted_) + " where " + std::to_string(owed) +
           " was due (" + Describe(settled) + ")";
  }
  ++tally_.spins_by_multiplier[static_cast<size_t>(multiplier)];
  return {};
}

void PurseWatch::EndPull() {
  spun_ = false;
  win_ = 0;
  counted_ = 0;
}
