// One whole run on the headless host, from launch to exit code 0, as a player meets it: the title
// box and its credits, a bet, a pull that wins, the about box, the quit dialog cancelled, the quit
// dialog again and confirmed, the farewell screen. Every wait and tone is checked against the
// game's timings, every screen against its golden image, and what the game tells a player who
// cannot see it against the screens as they come.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "game/command_loop.h"
#include "platform/host/host.h"
#include "platform/told.h"
#include "state/game_state.h"
#include "support/golden.h"
#include "support/headless_test.h"

namespace {

// The waits and tones the run should make, built from the game's rules step by step, each
// labelled with the step that makes it.
class Timeline {
 public:
  int64_t NowMs() const { return now_us_ / 1000; }
  // The game polls for input, taking no game time, until the player acts at `at_ms`.
  void IdleUntil(int64_t at_ms) { now_us_ = at_ms * 1000; }

  // 151 rows, the even ones down and the odd ones up, 10 ms after each.
  void Wipe(const std::string& what) {
    for (int row = 0; row < 151; ++row) Wait(10, what);
  }
  // A button shows pressed this long before its action.
  void ButtonPause(const std::string& what) { Wait(80, what + ": button pressed"); }
  void AcceptanceChirp(const std::string& what) { Chirp(10, 10, what + ": acceptance chirp"); }
  // The lever held down, then 25 frames of a 100 ms tick and a pause growing from 50 ms by 10.
  void PullSlot() {
    Wait(300, "pull: lever down");
    for (int frame = 1; frame <= 25; ++frame) {
      const std::string what = "pull: frame " + std::to_string(frame);
      Sound(500, what);
      Wait(100, what);
      Sound(0, what);
      Wait(static_cast<uint16_t>(50 + 10 * (frame - 1)), what + " pause");
    }
  }
  // Steps of 1000 above 10000, of 100 above 1000, of 10 above 100, then of 1, a chirp each.
  void CountUp(int win) {
    for (int step = 1; win > 0; ++step) {
      win -= win > 10000 ? 1000 : win > 1000 ? 100 : win > 100 ? 10 : 1;
      Chirp(50, 100, "count-up: step " + std::to_string(step));
    }
  }
  // Thirty steps of 10 pixels, 100 ms each.
  void ScrollCredits() {
    for (int step = 1; step <= 30; ++step) {
      Wait(100, "credits scroll: step " + std::to_string(step));
    }
  }
  void Wait(uint16_t ms, const std::string& what) {
    delays_.push_back({NowMs(), ms});
    delay_steps_.push_back(what);
    now_us_ += int64_t{ms} * 1000;
  }

  // What the game tells now: its lines, and "(passing)" when all of them are status.
  void Tell(const std::string& lines, bool passing = false) {
    told_.push_back(Describe({NowMs(), lines, passing}));
  }
  struct ToldLine {
    int64_t ms;
    std::string lines;
    bool passing;
  };
  static std::string Describe(const ToldLine& told) {
    return std::to_string(told.ms) + " ms: " + told.lines + (told.passing ? " (passing)" : "");
  }

  const std::vector<std::string>& Told() const { return told_; }
  const std::vector<HeadlessHost::DelayRecord>& Delays() const { return delays_; }
  const std::vector<std::string>& DelaySteps() const { return delay_steps_; }
  const std::vector<ToneChange>& Tones() const { return tones_; }
  const std::vector<std::string>& ToneSteps() const { return tone_steps_; }

 private:
  void Sound(uint16_t hz, const std::string& what) {
    tones_.push_back({now_us_, hz});
    tone_steps_.push_back(what);
  }
  // 8000 Hz, then 3000 Hz straight after, then silence.
  void Chirp(uint16_t high_ms, uint16_t low_ms, const std::string& what) {
    Sound(8000, what);
    Wait(high_ms, what);
    Sound(3000, what);
    Wait(low_ms, what);
    Sound(0, what);
  }

  int64_t now_us_ = 0;
  std::vector<HeadlessHost::DelayRecord> delays_;
  std::vector<std::string> delay_steps_;
  std::vector<ToneChange> tones_;
  std::vector<std::string> tone_steps_;
  std::vector<std::string> told_;
};

std::string Describe(const HeadlessHost::DelayRecord& delay) {
  return "Delay(" + std::to_string(delay.ms) + ") at " + std::to_string(delay.start_ms) + " ms";
}

std::string Describe(const ToneChange& tone) {
  return std::to_string(tone.hz) + " Hz at " + std::to_string(tone.time_us) + " us";
}

// `seen` is `expected` record for record; otherwise says where the first difference lies.
template <typename Record>
::testing::AssertionResult SameRecords(const std::vector<Record>& seen,
                                       const std::vector<Record>& expected,
                                       const std::vector<std::string>& steps) {
  for (std::size_t i = 0; i < seen.size() && i < expected.size(); ++i) {
    if (!(seen[i] == expected[i])) {
      return ::testing::AssertionFailure()
             << "record " << i << " (" << steps[i] << "): " << Describe(seen[i]) << ", expected "
             << Describe(expected[i]);
    }
  }
  if (seen.size() != expected.size()) {
    return ::testing::AssertionFailure() << seen.size() << " records, expected " << expected.size();
  }
  return ::testing::AssertionSuccess();
}

// Every number the run draws, in order: 2000 stars of the main screen, 25 frames of four reels,
// 600 stars of the about box, 200 dots of the cancelled quit dialog, three numbers a star or dot.
constexpr std::size_t StarfieldDraws = 2000 * 3;
constexpr std::size_t ReelDraws = 25 * 4;
constexpr std::size_t AboutStarDraws = 600 * 3;
constexpr std::size_t DotDraws = 200 * 3;

std::vector<uint16_t> RandomValues() {
  std::minstd_rand generator(1993);
  std::vector<uint16_t> values(StarfieldDraws + ReelDraws + AboutStarDraws + DotDraws);
  for (uint16_t& value : values) value = static_cast<uint16_t>(generator());
  // The last frame of the pull stops on four spades: Random(4) + 3 = 6.
  const std::size_t last_frame = StarfieldDraws + ReelDraws - 4;
  for (std::size_t reel = 0; reel < 4; ++reel) values[last_frame + reel] = 3;
  return values;
}

constexpr int32_t Bet = 1000;      // "Bet Max" on a full hand
constexpr int32_t Win = Bet * 20;  // four spades

struct Screen {
  std::string golden;
  int64_t at_ms;
};

class WholeRunTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    ListenToTold([this](const Told& told) {
      std::string lines;
      for (const std::string& line : told.lines) lines += (lines.empty() ? "" : " | ") + line;
      told_.push_back(Timeline::Describe({told.ms, lines, told.passing}));
    });
    ScriptRandom(RandomValues());
    ScriptThePlayer();
    ended_ = RunUntilScriptEnds([this] { exit_code_ = RunGame(); });
  }

  // The player acts a second after the screen has settled; a screen worth keeping is taken
  // half-way between.
  int64_t Settle(const std::string& golden = "") {
    const int64_t settled = expected_.NowMs();
    if (!golden.empty()) {
      host.SnapshotAt(settled + 500);
      screens_.push_back({golden, settled + 500});
    }
    expected_.IdleUntil(settled + 1000);
    return settled + 1000;
  }

  void ScriptThePlayer() {
    const std::string quit_dialog =
        "Unwise Choise | Are you sure you want to quit this program ? | Quit | Cancel";
    expected_.Tell("Corvane Version 3");
    host.Key(Settle("run-01-title.png"), 13);  // Enter, not a blank: the credits follow
    expected_.Wipe("title box: black wipe");
    expected_.Tell("Programmer : Dastremoyle | Language   : C++20");
    expected_.Wipe("title box: credits pass");
    host.Click(Settle("run-02-credits.png"), 320, 240);
    expected_.Tell("You have 5000 in hand.", true);
    host.Click(Settle("run-03-main.png"), 360, 468);  // "Bet Max"
    expected_.ButtonPause("bet");
    expected_.AcceptanceChirp("bet");
    expected_.Tell("You have 4000 in hand. | 1000 coin(s) inserted", true);
    host.Key(Settle("run-04-bet.png"), ' ');
    expected_.ButtonPause("pull");
    expected_.Tell("Slot pulled");
    expected_.PullSlot();
    expected_.Tell("Win 20000 coin(s)");  // as the reels stop, before the count-up
    expected_.CountUp(Win);
    expected_.Tell("You have 24000 in hand.", true);
    host.Extended(Settle("run-05-win.png"), 59);  // F1
    expected_.Tell("Programmer | Dastremoyle | Homepage URL | http://example.org/~dastremoyle/ | "
                   "Email Address | dastremoyle@example.org");
    expected_.ScrollCredits();
    host.Key(Settle("run-06-about.png"), 13);
    expected_.AcceptanceChirp("about box closed");
    expected_.Tell("You have 24000 in hand.", true);
    host.Key(Settle("run-07-after-about.png"), 27);
    expected_.Tell(quit_dialog);
    host.Click(Settle("run-08-quit-dialog.png"), 380, 284);  // "Cancel"
    expected_.Wait(100, "quit dialog: cancelled");
    host.Click(Settle("run-09-cancelled.png"), 610, 18);  // the window's close box
    expected_.Tell(quit_dialog);  // opened again: told again
    host.Key(Settle(), 'y');
    expected_.Wait(100, "quit dialog: confirmed");
    expected_.Tell("Thanks for trying this program. | - tesmor");
    host.Key(Settle("run-10-farewell.png"), 'x');
    expected_.Wipe("farewell: closing wipe");
    expected_.Wait(200, "farewell: pause");
  }

  Timeline expected_;
  std::vector<Screen> screens_;
  std::vector<std::string> told_;
  int ended_ = 0;
  int exit_code_ = -1;
};

TEST_F(WholeRunTest, EndsAfterTheFarewellScreenWithExitCodeZero) {
  EXPECT_EQ(ended_, -2);  // the game ended by itself, not for want of input
  EXPECT_EQ(exit_code_, 0);
  EXPECT_TRUE(QuitRequested);
  EXPECT_FALSE(GraphicsOpen());
  EXPECT_FALSE(host.ScreenOpen());
  EXPECT_EQ(CoinsInHand, 5000 - Bet + Win);
  EXPECT_EQ(CoinsInserted, 0);
  EXPECT_EQ(Reels, (std::array<uint16_t, 4>{Spade, Spade, Spade, Spade}));
}

TEST_F(WholeRunTest, WaitsAndTonesFollowTheGamesTimings) {
  EXPECT_TRUE(SameRecords(host.Delays(), expected_.Delays(), expected_.DelaySteps()));
  EXPECT_TRUE(SameRecords(Tones(), expected_.Tones(), expected_.ToneSteps()));
  // The whole run: the player's idle moments and every wait, ending with the farewell's pause.
  EXPECT_EQ(host.NowMs(), expected_.NowMs());
}

// Each screen and message once, as it appears (the win as the reels stop, not after its
// count-up), the purse once settled, the placeholder "Message Box" never, a dialog opened again
// told again.
TEST_F(WholeRunTest, TellsEveryScreenAndMessageOnceAsItAppears) {
  EXPECT_EQ(told_, expected_.Told());
}

TEST_F(WholeRunTest, EveryScreenMatchesItsGolden) {
  ASSERT_EQ(host.Snapshots().size(), screens_.size());
  for (const Screen& screen : screens_) {
    const HeadlessHost::Snapshot* shot = host.SnapshotFor(screen.at_ms);
    ASSERT_NE(shot, nullptr) << screen.golden;
    EXPECT_TRUE(shot->pointer_visible) << screen.golden;  // every one of them waits for the player
    EXPECT_TRUE(MatchesGolden(screen.golden, shot->pixels));
  }
}

}  // namespace
