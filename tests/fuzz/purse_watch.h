// Follows the coins and the reels from one look at the game to the next and says when they moved
// in a way the purse rules forbid. A bet moves coins from hand to machine and never creates any;
// only a new game, a win counted into the hand and the clearing of the bet after a spin change
// the total; a win is the bet times 20, 15, 10, 5 or 2 as the reels say, counted in shrinking
// steps.
#pragma once

#include <array>
#include <cstdint>
#include <string>

struct GameLook {
  int32_t hand = 0;
  int32_t bet = 0;
  std::array<uint16_t, 4> reels{};
  bool operator==(const GameLook&) const = default;
};

// The look of the game as it stands now.
GameLook LookAtGame();

// What the payout table pays for these reels, worked out from the symbol counts.
int ExpectedMultiplier(const std::array<uint16_t, 4>& reels);
// The count-up's next step while `left` coins of the win are still to come.
int32_t ExpectedCountStep(int32_t left);

struct PurseTally {
  uint64_t bets = 0;       // coins moved from hand to machine
  uint64_t new_games = 0;  // the purse set back to 5000 coins
  uint64_t won_games = 0;  // a new game after a purse of 200,000,000
  uint64_t count_steps = 0;
  std::array<uint64_t, 21> spins_by_multiplier{};  // settled spins, by what they paid
};

class PurseWatch {
 public:
  explicit PurseWatch(const GameLook& start) : last_(start) {}

  // Empty when the move from the previous look to `now` is one the rules allow; otherwise what
  // broke. Either way `now` becomes the previous look.
  std::string Follow(const GameLook& now);
  // Takes `now` as the new starting point without judging it: the fuzzer set the purse itself.
  void Adopt(const GameLook& now);
  const PurseTally& Tally() const { return tally_; }

 private:
  std::string Judge(const GameLook& before, const GameLook& now);
  std::string FollowSpinFrame(const GameLook& before, const GameLook& now);
  std::string FollowNewGame(const GameLook& before);
  std::string FollowBet(const GameLook& before, const GameLook& now);
  std::string FollowCountStep(const GameLook& before, const GameLook& now);
  std::string FollowSettlement(const GameLook& before, const GameLook& now);
  // What the pull under way has paid against what it owes, once its reels have stopped.
  std::string CheckPaidInFull(const GameLook& settled);
  void EndPull();

  GameLook last_;
  bool spun_ = false;    // the reels have moved since the coins went in: a pull is under way
  int32_t win_ = 0;      // what the pull owes, once its count-up has begun
  int32_t counted_ = 0;  // what its count-up has added so far
  PurseTally tally_;
};
