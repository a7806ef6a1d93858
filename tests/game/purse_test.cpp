// Bets and new games: every rule of ChangeBet with its message, tone and readout.
#include "purse/purse.h"

#include <gtest/gtest.h>

#include <string>

#include "display/message_line.h"
#include "display/screen_checks.h"
#include "state/game_state.h"
#include "support/case_names.h"
#include "support/headless_test.h"

namespace {

// Runs ChangeBet from a prepared hand and bet, then compares the coins, the speaker's tones and
// the pixels with a table row. Each row names its tone as a Heard value, which Expected turns into
// timed frequencies. The readout test at the end skips ChangeBet and checks ShowPurse alone,
// position by position.
enum class Heard { Nothing, Chirp, Refusal };

struct BetCase {
  const char* name;
  int32_t hand, inserted;
  // 0 starts a new game; 1, 10 and 100 bet exactly that many coins; 1000 bets as many as the hand
  // and the maximum allow.
  int16_t kind;
  int32_t hand_after, inserted_after;
  const char* message;  // nullptr: the message line keeps what it had
  Heard tone;
};

// Each entry is a start in milliseconds and a frequency, with 0 for silence. A refusal is 10 ms of
// 2000, then 600 ms of 2500.
std::vector<Tone> Expected(Heard tone) {
  switch (tone) {
    case Heard::Chirp:
      return {{0, 8000}, {10, 3000}, {20, 0}};
    case Heard::Refusal:
      return {{0, 2000}, {10, 0}, {10, 2500}, {610, 0}};
    case Heard::Nothing:
      break;
  }
  return {};
}

class ChangeBetRule : public HeadlessTest, public ::testing::WithParamInterface<BetCase> {};

TEST_P(ChangeBetRule, MovesCoinsWithItsMessageToneAndReadout) {
  const BetCase& c = GetParam();
  OpenScreen();
  // A known text on the line lets the test tell an untouched message from an erased one.
  ShowMessage("before");
  CoinsInHand = c.hand;
  CoinsInserted = c.inserted;
  ShowPurse(true);
  // Must come after ShowMessage, which leaves fill colour 7; the 3 survives only if ChangeBet
  // shows no message.
  SetFillPattern(SolidFill, 3);

  ChangeBet(c.kind);

  EXPECT_EQ(CoinsInHand, c.hand_after);
  EXPECT_EQ(CoinsInserted, c.inserted_after);
  EXPECT_EQ(TonesAfter(Tones(), 0), Expected(c.tone));
  EXPECT_EQ(GetColor(), 14);
  EXPECT_EQ(GetTextFont(), DefaultFont);
  EXPECT_EQ(GetFillColor(), c.message ? 7 : 3);  // only a refusal's message sets it
  const Framebuffer shot = ScreenPixels();
  EXPECT_TRUE(ShowsMessage(shot, c.message ? c.message : "before"));
  EXPECT_TRUE(ShowsPurse(shot, c.hand_after));
}

// Also the answer to a bet of 10 or 100 that would pass 1000, even with a full hand: 995 + 10 is
// refused with this text.
constexpr const char* Short = "Insuficient coin";
constexpr const char* AtMaximum = "You have bet the maximum";

// The largest bet moves the smaller of the hand and the room left: 400 inserted leaves room for
// 600, so 5000 becomes 4400, while a hand of 300 goes in whole and makes 700. A full bet is
// reported before a short hand.
INSTANTIATE_TEST_SUITE_P(
    Table, ChangeBetRule,
    ::testing::Values(
        BetCase{"NewGameDropsTheBet", 12, 400, 0, 5000, 0, nullptr, Heard::Nothing},
        BetCase{"Bet1", 5000, 0, 1, 4999, 1, nullptr, Heard::Chirp},
        BetCase{"Bet1ToTheMaximum", 50, 999, 1, 49, 1000, nullptr, Heard::Chirp},
        BetCase{"Bet1EmptyHand", 0, 0, 1, 0, 0, Short, Heard::Refusal},
        BetCase{"Bet1AtMaximum", 5000, 1000, 1, 5000, 1000, AtMaximum, Heard::Refusal},
        BetCase{"Bet10ToTheMaximum", 4000, 990, 10, 3990, 1000, nullptr, Heard::Chirp},
        BetCase{"Bet10PastTheMaximum", 4000, 995, 10, 4000, 995, Short, Heard::Refusal},
        BetCase{"Bet10HandShort", 9, 0, 10, 9, 0, Short, Heard::Refusal},
        BetCase{"Bet100LastCoins", 100, 900, 100, 0, 1000, nullptr, Heard::Chirp},
        BetCase{"Bet100PastTheMaximum", 5000, 901, 100, 5000, 901, Short, Heard::Refusal},
        BetCase{"Bet100HandShort", 99, 0, 100, 99, 0, Short, Heard::Refusal},
        BetCase{"BetMaxFillsTheBet", 5000, 400, 1000, 4400, 1000, nullptr, Heard::Chirp},
        BetCase{"BetMaxExactlyEnough", 600, 400, 1000, 0, 1000, nullptr, Heard::Chirp},
        BetCase{"BetMaxTakesTheWholeHand", 300, 400, 1000, 0, 700, nullptr, Heard::Chirp},
        BetCase{"BetMaxAtMaximum", 5000, 1000, 1000, 5000, 1000, AtMaximum, Heard::Refusal},
        BetCase{"BetMaxAtMaximumSmallHand", 500, 1000, 1000, 500, 1000, AtMaximum, Heard::Refusal},
        BetCase{"BetMaxEmptyHand", 0, 700, 1000, 0, 700, Short, Heard::Refusal},
        BetCase{"BetMaxNothingAtAll", 0, 0, 1000, 0, 0, Short, Heard::Refusal},
        BetCase{"OtherKindRedrawsOnly", 5000, 10, 2, 5000, 10, nullptr, Heard::Chirp}),
    ByName);

using PurseReadout = HeadlessTest;

TEST_F(PurseReadout, StandsAtItsPlacesAndErasesToBlack) {
  OpenScreen();
  CoinsInHand = 5000;
  ShowPurse(true);
  EXPECT_EQ(GetColor(), 14);
  Framebuffer shot = ScreenPixels();
  EXPECT_TRUE(TextIs(shot, 220, 350, "You have ", 10, 0));
  // Characters are 8 pixels wide: nine of them from 220 end at 292, and four digits plus a gap of
  // 8 put the next text at 332.
  EXPECT_TRUE(TextIs(shot, 292, 350, "5000", 14, 0));
  EXPECT_TRUE(TextIs(shot, 332, 350, "in hand.", 10, 0));

  ClearDevice();
  CoinsInHand = 123456;  // each further digit moves "in hand." 8 pixels on
  ShowPurse(true);
  shot = ScreenPixels();
  EXPECT_TRUE(TextIs(shot, 348, 350, "in hand.", 10, 0));

  // Erasing redraws the same text in black, so CoinsInHand must still hold the number on screen.
  ShowPurse(false);
  EXPECT_EQ(GetColor(), 0);
  // ASSERT stops at the first lit pixel instead of reporting each one.
  for (const uint8_t pixel : ScreenPixels()) ASSERT_EQ(pixel, 0);
}

}  // namespace
