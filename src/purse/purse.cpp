#include "purse/purse.h"

#include "display/message_line.h"
#include "platform/screen/graphics.h"
#include "platform/told.h"
#include "purse/tones.h"
#include "state/game_state.h"

namespace {

constexpr int PurseY = 350;
constexpr int LabelX = 220;
constexpr int NumberX = 292;
constexpr int InHandGap = 8;  // one empty cell between the number and "in hand."

enum class BetOutcome { Accepted, Refused, Silent };

void MoveCoins(int32_t coins) {
  CoinsInHand -= coins;
  CoinsInserted += coins;
}

// Bet 1, 10 or 100: the step must fit under the maximum and the hand must pay it.
BetOutcome InsertCoins(int32_t coins) {
  // With 950 bet, a step of 100 gives 950 > 900 and is refused; with 900 bet it passes and lands
  // exactly on 1000.
  if (CoinsInserted > MaximumBet - coins || CoinsInHand < coins) return BetOutcome::Refused;
  MoveCoins(coins);
  return BetOutcome::Accepted;
}

// Bet max: fill the bet to 1000, or with everything in hand when that is not enough.
BetOutcome FillToMaximum() {
  if (CoinsInserted >= MaximumBet) return BetOutcome::Refused;
  // Holding 300 with 800 bet makes 1100, so only 200 move; holding 100 with 800 bet moves all 100
  // and leaves the bet at 900.
  if (CoinsInHand + CoinsInserted >= MaximumBet) {
    MoveCoins(MaximumBet - CoinsInserted);
  } else if (CoinsInHand > 0) {
    MoveCoins(CoinsInHand);
  } else {
    return BetOutcome::Refused;
  }
  return BetOutcome::Accepted;
}

BetOutcome ApplyBet(int16_t kind) {
  switch (kind) {
    case StartNewGame:
      CoinsInHand = StartingCoins;
      CoinsInserted = 0;
      return BetOutcome::Silent;
    case 1:
    case 10:
    case 100:
      return InsertCoins(kind);
    case BetUpToMaximum:
      return FillToMaximum();
    default:
      return BetOutcome::Accepted;
  }
}

}  // namespace

std::string DecimalText(int32_t n) {
  return std::to_string(n);
}

int PurseNumberWidth(int32_t coins) {
  return 8 * static_cast<int>(DecimalText(coins).size());
}

void DrawPurseNumber() {
  OutTextXY(NumberX, PurseY, DecimalText(CoinsInHand));
}

void DrawInHandLabel(int number_width) {
  OutTextXY(NumberX + number_width + InHandGap, PurseY, "in hand.");
}

void ShowPurse(bool shown) {
  SetColor(shown ? 10 : 0);
  OutTextXY(LabelX, PurseY, "You have ");
  // For 5000 the number is 32 pixels wide, so the label starts at 292 + 32 + 8 = 332.
  DrawInHandLabel(PurseNumberWidth(CoinsInHand));
  SetColor(shown ? 14 : 0);
  DrawPurseNumber();
}

void TellPurse() {
  Tell("You have " + DecimalText(CoinsInHand) + " in hand.", Telling::Status);
}

void ChangeBet(int16_t kind) {
  SetTextStyle(DefaultFont, HorizDir, 0);
  ShowPurse(false);
  switch (ApplyBet(kind)) {
    case BetOutcome::Refused:
      ShowMessage(CoinsInserted == MaximumBet ? "You have bet the maximum" : "Insuficient coin");
      WarningTone(10);
      break;
    case BetOutcome::Accepted:
      Chirp(10, 10);
      break;
    case BetOutcome::Silent:
      break;
  }
  ShowPurse(true);
  TellPurse();
}
