// The real-time hosts' game clock on a time source the test moves by hand: the game's own
// patterns of Sound, Delay and waits for input, with the process held up here and there, and
// the tone stamps they leave.
#include "platform/realtime/game_clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "platform/speaker/tone_timeline.h"

namespace {

struct Step {
  enum Kind { Sound, Delay, Stall, Idle } kind;
  int64_t value;  // Hz for Sound, ms for Delay, microseconds of real time for Stall
};
constexpr Step Tone(int64_t hz) {
  return {Step::Sound, hz};
}
constexpr Step Wait(int64_t ms) {
  return {Step::Delay, ms};
}
constexpr Step Stall(int64_t us) {
  return {Step::Stall, us};
}
constexpr Step Idle() {
  return {Step::Idle, 0};
}

constexpr int64_t Seconds = 1000000;

struct ClockCase {
  std::string name;
  std::vector<Step> steps;
  std::vector<ToneChange> stamps;
};

// Runs the steps as a host does: Sound stamps the clock, a Delay waits until real time reaches
// its deadline, a stall moves real time on with nobody looking.
std::vector<ToneChange> Play(const std::vector<Step>& steps) {
  int64_t real = 5 * Seconds;
  ToneTimeline speaker;
  GameClock clock([&real] { return real; }, speaker);
  for (const Step& step : steps) {
    switch (step.kind) {
      case Step::Sound:
        speaker.Set(clock.Stamp(), static_cast<uint16_t>(step.value));
        break;
      case Step::Delay:
        real = std::max(real,
                        clock.OriginUs() + clock.StartDelay(static_cast<uint16_t>(step.value)));
        break;
      case Step::Stall:
        real += step.value;
        break;
      case Step::Idle:
        clock.Resync();
        break;
    }
  }
  return speaker.History();
}

void PrintTo(const ClockCase& c, std::ostream* os) {
  *os << c.name;
}

class GameClockCase : public testing::TestWithParam<ClockCase> {};

TEST_P(GameClockCase, StampsEveryToneAtItsLength) {
  EXPECT_EQ(Play(GetParam().steps), GetParam().stamps);
}

INSTANTIATE_TEST_SUITE_P(
    Clock, GameClockCase,
    testing::Values(
        ClockCase{"OnTime",
                  {Tone(500), Wait(100), Tone(0), Wait(50), Tone(500), Wait(100), Tone(0)},
                  {{0, 500}, {100000, 0}, {150000, 500}, {250000, 0}}},
        // Woken 90 ms late: the next wait is shorter, and the game keeps its pace.
        ClockCase{"LateDelayKeepsThePace",
                  {Wait(10), Stall(90000), Tone(500), Wait(100), Tone(0)},
                  {{10000, 500}, {110000, 0}}},
        // Stopped 10 s in a pull's pause: the next tick is stamped when the game goes on.
        ClockCase{"StallInAPause",
                  {Tone(500), Wait(100), Tone(0), Wait(50), Stall(10 * Seconds), Tone(500),
                   Wait(100), Tone(0)},
                  {{0, 500}, {100000, 0}, {10150000, 500}, {10250000, 0}}},
        // Stopped in a tick: the tick keeps its 100 ms, the clock catches up in the pause after.
        ClockCase{"StallInATone",
                  {Tone(500), Wait(100), Stall(10 * Seconds), Tone(0), Wait(50), Tone(500),
                   Wait(100), Tone(0)},
                  {{0, 500}, {100000, 0}, {10150000, 500}, {10250000, 0}}},
        // Stopped in a count-up step: both of its tones keep their lengths.
        ClockCase{"StallBetweenTwoTones",
                  {Tone(8000), Wait(50), Stall(10 * Seconds), Tone(3000), Wait(100), Tone(0),
                   Wait(50), Tone(8000), Wait(50), Tone(0)},
                  {{0, 8000}, {50000, 3000}, {150000, 0}, {10100000, 8000}, {10150000, 0}}},
        // Behind by less than the catch-up limit, a wait for input still brings the clock to
        // real time, a tone sounding or not.
        ClockCase{"IdleResync",
                  {Wait(100), Stall(60000), Idle(), Tone(2500), Stall(40000), Idle(), Tone(0)},
                  {{160000, 2500}, {200000, 0}}}),
    [](const testing::TestParamInfo<ClockCase>& info) { return info.param.name; });

struct PictureCase {
  std::string name;
  int64_t now_us, deadline_us;
  PictureTiming picture;
  bool present;
  int64_t nap_us;       // on the desktop
  int64_t page_nap_us;  // on a page, which neither spins nor cuts its naps short
};

void PrintTo(const PictureCase& c, std::ostream* os) {
  *os << c.name;
}

class DelayPicture : public testing::TestWithParam<PictureCase> {};

TEST_P(DelayPicture, GoesUpWhenItFitsOrIsOverdue) {
  const PictureCase& c = GetParam();
  EXPECT_EQ(GameClock::MayPresent(c.now_us, c.deadline_us, c.picture), c.present);
  EXPECT_EQ(GameClock::NapUs(c.now_us, c.deadline_us, c.picture, GameClock::DesktopNaps),
            c.nap_us);
  EXPECT_EQ(GameClock::NapUs(c.now_us, c.deadline_us, c.picture, GameClock::PageNaps),
            c.page_nap_us);
}

constexpr int64_t Early = GameClock::WakeEarlyUs;
constexpr int64_t MaxNap = GameClock::MaxNapUs;

INSTANTIATE_TEST_SUITE_P(
    Clock, DelayPicture,
    testing::Values(
        PictureCase{"FarDeadlineNapsShort", 0, 10 * MaxNap, {}, false, MaxNap, 10 * MaxNap},
        PictureCase{"NearDeadlineWakesEarly", 1000, 3000, {}, false, 2000 - Early, 2000},
        PictureCase{"LastStretchSpins", 1000, 1000 + Early, {}, false, 0, Early},
        PictureCase{"DeadlineReached", 1000, 1000, {}, false, -1, -1},
        PictureCase{"DueAndFits", 5000, 20000, {true, 5000, 105000, 2000}, true, 0, 0},
        PictureCase{
            "NotYetDueWakesTheNap", 0, 20000, {true, 1500, 100000, 1000}, false, 1500, 1500},
        // Presenting now would end the Delay late; the picture waits for the next one.
        PictureCase{"DueButTooSlow", 5000, 6000 + Early, {true, 4000, 50000, 2000}, false, 1000,
                    1000 + Early},
        PictureCase{"OverdueGoesUpEvenSo", 5000, 6000, {true, 4000, 5000, 2000}, true, 0, 0},
        PictureCase{
            "TooSlowNapsUntilOverdue", 0, 3000, {true, 1000, 2000, 5000}, false, 2000, 2000},
        PictureCase{
            "UpToDatePictureIsNotShownAgain", 5000, 20000, {false, 0, 0, 0}, false, MaxNap, 15000}),
    [](const testing::TestParamInfo<PictureCase>& info) { return info.param.name; });

}  // namespace
