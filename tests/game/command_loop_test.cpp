// One pass of the command loop at a time: dispatch, the tail's bet message and the won game.
#include "game/command_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "display/button_bar.h"
#include "display/machine_face.h"
#include "display/message_line.h"
#include "display/screen_checks.h"
#include "platform/host/host.h"
#include "platform/told.h"
#include "purse/purse.h"
#include "state/game_state.h"
#include "support/case_names.h"
#include "support/headless_test.h"

namespace {

// The main screen as start-up leaves it, on a screen already open.
void StartMainScreen() {
  DrawButtonBar();
  ResetPointerCell();
  DrawMachine();
  ChangeBet(StartNewGame);
}

void SetPurse(int32_t hand, int32_t inserted) {
  // The globals change between the two calls: the first still sees the old coins and the second
  // the new ones, so the purse on the screen keeps in step with the values a test sets.
  ShowPurse(false);
  CoinsInHand = hand;
  CoinsInserted = inserted;
  ShowPurse(true);
}

class CommandPass : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    OpenScreen();
    StartMainScreen();
  }
  // Runs passes until the keys typed so far are read; the last poll may find the script used up.
  void Passes(int count) {
    // An extended key arrives as two codes, 0 and then its own, and takes two passes. Each pass
    // has its own RunUntilScriptEnds, so one cut off by the end of the script does not stop the
    // next.
    for (int pass = 0; pass < count; ++pass) RunUntilScriptEnds([] { RunCommandPass(); });
  }
  std::vector<uint16_t> DelayMs() const {
    std::vector<uint16_t> ms;
    for (const auto& delay : host.Delays()) ms.push_back(delay.ms);
    return ms;
  }
};

// One typed code run from a given purse, and what it should leave behind. Codes that carry out
// nothing have `pressed` 0 and no message, since the test then compares the whole screen instead.
struct DispatchCase {
  const char* name;
  int32_t hand, inserted;
  uint8_t code;
  bool extended;  // typed as 0 and then `code`
  std::vector<uint16_t> delays;
  int pressed;  // the button shown pressed during the pause, 0 for none
  int32_t hand_after, inserted_after;
  uint8_t command_after;
  const char* message;  // what the message line says afterwards
};

class Dispatch : public CommandPass, public ::testing::WithParamInterface<DispatchCase> {};

TEST_P(Dispatch, RunsTheCommandOfItsCode) {
  const DispatchCase& c = GetParam();
  SetPurse(c.hand, c.inserted);
  const Framebuffer before = ScreenPixels();
  if (c.extended) {
    host.Extended(0, c.code);
  } else {
    host.Key(0, c.code);
  }
  // Every case with a pressed button begins with an 80 ms pause while that button is down; 40 ms
  // is the middle of it.
  host.SnapshotAt(40);
  Passes(c.extended ? 2 : 1);

  EXPECT_EQ(DelayMs(), c.delays);
  EXPECT_EQ(CoinsInHand, c.hand_after);
  EXPECT_EQ(CoinsInserted, c.inserted_after);
  EXPECT_EQ(Command, c.command_after);
  EXPECT_TRUE(Mouse().PointerVisible());
  const Framebuffer shot = ScreenPixels();
  if (c.pressed == 0) {
    EXPECT_EQ(shot, before);
    return;
  }
  ASSERT_EQ(host.Snapshots().size(), 1u);
  EXPECT_TRUE(ShowsButtonsRaisedBut(host.Snapshots()[0].pixels, c.pressed)) << "in the pause";
  EXPECT_TRUE(ShowsButtonsRaisedBut(shot, 0)) << "afterwards";
  EXPECT_TRUE(ShowsMessage(shot, c.message));
  EXPECT_TRUE(ShowsPurse(shot, c.hand_after));
}

// Pauses in milliseconds, in order: 80 with the button down, then those of the sound. A refusal
// ends in 600 instead of 10.
const std::vector<uint16_t> Chirp = {80, 10, 10};
const std::vector<uint16_t> Refused = {80, 10, 600};
const std::vector<uint16_t> Quiet = {};

// Extended codes share the letters' numbers: 82 is 'R' and 81 is 'Q', so Insert starts a new game
// and Page Down leaves 'Q' as the command. Codes that carry out a command leave it at 1; other
// letters stay there in upper case.
INSTANTIATE_TEST_SUITE_P(
    Codes, Dispatch,
    ::testing::Values(
        DispatchCase{"Bet1", 5000, 0, '1', false, Chirp, 2, 4999, 1, 1, "1 coin(s) inserted"},
        DispatchCase{"Bet10", 5000, 0, '2', false, Chirp, 3, 4990, 10, 1, "10 coin(s) inserted"},
        DispatchCase{"Bet100", 5000, 0, '3', false, Chirp, 4, 4900, 100, 1, "100 coin(s) inserted"},
        DispatchCase{"BetMax", 5000, 0, '4', false, Chirp, 5, 4000, 1000, 1,
                     "1000 coin(s) inserted"},
        // With coins inserted the refusal is seen only during its tone; without, it stays.
        DispatchCase{"RefusedWithABet", 5, 10, '2', false, Refused, 3, 5, 10, 1,
                     "10 coin(s) inserted"},
        DispatchCase{"RefusedWithoutABet", 5, 0, '2', false, Refused, 3, 5, 0, 1,
                     "Insuficient coin"},
        DispatchCase{"ReplayUpper", 4700, 300, 'R', false, {80}, 6, 5000, 0, 1, "Message Box"},
        DispatchCase{"ReplayLower", 4700, 300, 'r', false, {80}, 6, 5000, 0, 1, "Message Box"},
        DispatchCase{"InsertKey", 4700, 300, 82, true, {80}, 6, 5000, 0, 1, "Message Box"},
        DispatchCase{"PullWithNoCoin",
                     5000,
                     0,
                     ' ',
                     false,
                     {80, 50, 600},
                     7,
                     5000,
                     0,
                     1,
                     "No coin(s) inserted"},
        DispatchCase{"CtrlB", 5000, 0, 2, false, Quiet, 0, 5000, 0, 2, nullptr},
        DispatchCase{"N", 5000, 0, 'n', false, Quiet, 0, 5000, 0, 'N', nullptr},
        DispatchCase{"Q", 5000, 0, 'Q', false, Quiet, 0, 5000, 0, 'Q', nullptr},
        DispatchCase{"Y", 5000, 0, 'y', false, Quiet, 0, 5000, 0, 'Y', nullptr},
        DispatchCase{"OtherLetter", 5000, 0, 'x', false, Quiet, 0, 5000, 0, 'X', nullptr},
        DispatchCase{"PageDown", 5000, 0, 81, true, Quiet, 0, 5000, 0, 'Q', nullptr}),
    ByName);

TEST_F(CommandPass, PullWithNoCoinSoundsTheLongerWarning) {
  host.Key(0, ' ');
  Passes(1);
  // Times count from the end of the 80 ms button pause: 2000 Hz for 50 ms, then 2500 Hz for 600,
  // matching the 50 and 600 in the PullWithNoCoin case.
  EXPECT_EQ(TonesAfter(Tones(), 80), (std::vector<Tone>{{0, 2000}, {50, 0}, {50, 2500}, {650, 0}}));
}

std::vector<std::string> told;

// A message is told each time it is shown, the same one again too; a refusal as it is shown, the
// purse once it has settled, "Message Box" never.
TEST_F(CommandPass, TellsEachMessageAsItIsShownRepeatsToo) {
  told.clear();
  ListenToTold([](const Told& heard) {
    told.push_back(std::to_string(heard.ms) + ": " + SpokenText(heard));
  });
  SetPurse(5, 0);
  host.Key(0, ' ');
  host.Key(1000, ' ');
  host.Key(2000, '2');
  host.Key(3000, 'r');
  Passes(8);
  EXPECT_EQ(told, (std::vector<std::string>{"80: No coin(s) inserted.",
                                            "1080: No coin(s) inserted.",
                                            "2080: Insuficient coin.",
                                            "2690: You have 5 in hand.",
                                            "3080: You have 5000 in hand."}));
}

TEST_F(CommandPass, AClickOnABetButtonBetsAndAKeyInTheSamePassWins) {
  host.Click(0, 200, 469);  // "Bet 10"
  Passes(1);
  EXPECT_EQ(CoinsInserted, 10);
  host.Click(100, 200, 469);
  host.Key(100, '3');
  Passes(1);
  // The bet goes from 10 to 110, not 120: the click on "Bet 10" gives way to the key read in the
  // same pass.
  EXPECT_EQ(CoinsInserted, 110);
}

// Alt+Tab in the middle of a click: the desktop keeps the button-up, and the press the game
// never saw end carries out nothing.
TEST_F(CommandPass, APressEndedByALostFocusCarriesOutNothing) {
  host.Press(0, 100, 468);  // "Bet 1"
  host.FocusLost(50);
  Passes(1);
  EXPECT_EQ(CoinsInserted, 0);
  EXPECT_EQ(Mouse().ReportedButtons(), 0);
}

TEST_F(CommandPass, APurseOfTwoHundredMillionWinsTheGame) {
  SetPurse(WinningPurse, 300);
  // 250 ms falls before the key at 500, while the pass is still waiting on the won game.
  host.SnapshotAt(250);
  host.Key(500, 'x');
  Passes(1);
  ASSERT_EQ(host.Snapshots().size(), 1u);
  EXPECT_TRUE(ShowsMessage(host.Snapshots()[0].pixels, "* You have win this game *"));
  EXPECT_EQ(CoinsInHand, StartingCoins);
  // The 300 inserted are dropped, not paid back: the new game starts from 5000 in hand and nothing
  // bet.
  EXPECT_EQ(CoinsInserted, 0);
  EXPECT_TRUE(Tones().empty());
  const Framebuffer shot = ScreenPixels();
  EXPECT_TRUE(ShowsMessage(shot, "Press anykey to replay"));
  EXPECT_TRUE(ShowsPurse(shot, StartingCoins));
}

TEST_F(CommandPass, OneCoinShortOfTheWinningPurseGoesOn) {
  SetPurse(WinningPurse - 1, 0);
  host.Key(0, 'x');
  Passes(1);
  EXPECT_EQ(CoinsInHand, WinningPurse - 1);
  EXPECT_EQ(Command, 'X');
  EXPECT_TRUE(ShowsMessage(ScreenPixels(), "Message Box"));
}

TEST_F(CommandPass, AFunctionKeyDismissingTheWinLeavesItsSecondCodeAsACommand) {
  SetPurse(WinningPurse, 0);
  host.Extended(500, '2');  // Alt+M: 0, then 50, the code of "2"
  Passes(1);
  // The 0 dismisses the win and starts the new game; the 50 left in the queue is then read as "2"
  // in the same pass and bets 10 of the fresh 5000.
  EXPECT_EQ(CoinsInHand, StartingCoins - 10);
  EXPECT_EQ(CoinsInserted, 10);
  EXPECT_TRUE(ShowsMessage(ScreenPixels(), "10 coin(s) inserted"));
}

// Stretches in which the game does not poll the pointer: a click made inside one is lost, as if
// it had never been made, and leaves no button drawn pressed. Each case runs twice, with and
// without a click on "Bet 1", and the two runs must look the same throughout.
struct StretchCase {
  const char* name;
  int32_t hand, inserted;
  std::vector<uint16_t> random;  // what the reels draw
  std::vector<std::pair<int64_t, uint8_t>> keys;
  int64_t click_ms;
  bool during_delay;  // else while the game waits for a key
};

constexpr int64_t WatchedMs = 25000;

struct RunRecord {
  int32_t hand, inserted;
  std::vector<std::size_t> looks;  // a digest of the screen every 250 ms
  std::vector<HeadlessHost::DelayRecord> delays;
  Framebuffer last;
};

class ClickInAStretch : public HeadlessTest, public ::testing::WithParamInterface<StretchCase> {
 protected:
  RunRecord Play(bool click) {
    const StretchCase& c = GetParam();
    // Each run gets a host of its own, so both count time from 0 and neither inherits the other's
    // keys or snapshots.
    HeadlessHost run_host;
    PowerOn();
    SetHost(&run_host);
    OpenScreen();
    StartMainScreen();
    SetPurse(c.hand, c.inserted);
    ScriptRandom(c.random);
    for (const auto& [at, code] : c.keys) run_host.Key(at, code);
    if (click) {
      run_host.Press(c.click_ms, 120, 469);  // "Bet 1"
      run_host.Release(c.click_ms + 10, 120, 469);
    }
    for (int64_t at = 0; at <= WatchedMs; at += 250) run_host.SnapshotAt(at);
    RunUntilScriptEnds([] {
      for (;;) RunCommandPass();
    });
    RunRecord run{CoinsInHand, CoinsInserted, {}, run_host.Delays(), ScreenPixels()};
    for (const auto& shot : run_host.Snapshots()) {
      const std::string_view bytes(reinterpret_cast<const char*>(shot.pixels.data()),
                                   shot.pixels.size());
      // A digest stands in for each of the 101 screens, which keeps a record small and lets a
      // mismatch be placed to within 250 ms.
      run.looks.push_back(std::hash<std::string_view>{}(bytes));
    }
    // run_host dies when Play returns, so the fixture's host must be put back first.
    SetHost(&host);
    return run;
  }
};

TEST_P(ClickInAStretch, IsLostAndLeavesNoButtonPressed) {
  const StretchCase& c = GetParam();
  const RunRecord without = Play(false);
  // The run without the click shows where the delays fall. Press and release, 10 ms apart, must
  // both lie strictly inside one; if the game's timing shifts, the case fails here instead of
  // passing without testing its stretch.
  const bool inside_a_delay =
      std::any_of(without.delays.begin(), without.delays.end(), [&](const auto& d) {
        return d.start_ms < c.click_ms && c.click_ms + 10 < d.start_ms + d.ms;
      });
  ASSERT_EQ(inside_a_delay, c.during_delay) << "the click falls where the case means it to";
  ASSERT_LT(without.delays.empty() ? 0 : without.delays.back().start_ms, WatchedMs);

  const RunRecord with = Play(true);
  EXPECT_EQ(with.hand, without.hand);
  // A click that counted would show here: BetPause would end with 11 inserted instead of 10.
  EXPECT_EQ(with.inserted, without.inserted);
  EXPECT_EQ(with.delays, without.delays);
  EXPECT_EQ(with.looks, without.looks);
  EXPECT_TRUE(ShowsButtonsRaisedBut(with.last, 0));
}

const std::vector<uint16_t> LosingReels = [] {
  std::vector<uint16_t> draws;
  // 25 frames of four reels take 100 draws. The last frame shows four different suits, so the spin
  // pays nothing.
  for (int frame = 0; frame < 25; ++frame) draws.insert(draws.end(), {0, 1, 2, 3});
  return draws;
}();
// Four spades pay 20 times the bet, so 10 inserted win 200: ten steps of 10 and a hundred of 1, a
// count-up long enough to hold the click at 10000 ms.
const std::vector<uint16_t> FourSpades(100, 3);

// In WonGameWait the game is waiting for a key, not in a delay, so the click at 200 ms has to come
// before the key at 500.
INSTANTIATE_TEST_SUITE_P(
    Stretches, ClickInAStretch,
    ::testing::Values(StretchCase{"BetPause", 5000, 0, {}, {{0, '2'}}, 40, true},
                      StretchCase{"RefusalTone", 5, 0, {}, {{0, '2'}}, 300, true},
                      StretchCase{"NoCoinWarning", 5000, 0, {}, {{0, ' '}}, 400, true},
                      StretchCase{"Spin", 4990, 10, LosingReels, {{0, ' '}}, 3000, true},
                      StretchCase{"CountUp", 4990, 10, FourSpades, {{0, ' '}}, 10000, true},
                      StretchCase{
                          "AboutBoxScroll", 5000, 0, {}, {{0, ';'}, {6000, 'x'}}, 1550, true},
                      StretchCase{"DialogPause", 5000, 0, {}, {{0, 27}, {1000, 'n'}}, 1040, true},
                      StretchCase{"WonGameWait", WinningPurse, 0, {}, {{500, 'x'}}, 200, false}),
    ByName);

}  // namespace
