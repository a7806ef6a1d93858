// The one real-time loop on a clock the test moves by hand: a host whose naps and waits move that
// clock, whose events come at set real times, and whose screen goes up at most every 16 ms.
#include "platform/realtime/realtime_host.h"

#include <gtest/gtest.h>

#include <deque>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "game/power_on.h"
#include "platform/console.h"
#include "platform/host/host.h"
#include "platform/host/machine.h"
#include "platform/screen/graphics.h"

namespace {

constexpr int64_t RefreshUs = 16000;

class HandMovedHost : public RealtimeHost {
 public:
  // Every reading of real time finds it a microsecond on, as a running clock would.
  HandMovedHost(int64_t& real, GameClock::NapStyle naps)
      : RealtimeHost([&real] { return real++; }, naps), real_(real) {}

  // A key comes in at that real time.
  void KeyAt(int64_t real_us, uint8_t code) { keys_.push_back({real_us, code}); }
  std::vector<int64_t> presents;  // the real times of the pictures put up
  std::vector<int> waits;         // the timeouts of the waits for an event

  bool CanOpenScreen(std::string&) override { return true; }
  bool OpenScreen(std::string&) override { return true; }
  void CloseScreen() override {}
  void ReportNoScreen(std::string_view) override {}
  void ConsoleWrite(std::string_view) override {}
  void ConsoleReadLine() override {}

 private:
  struct TimedKey {
    int64_t real_us;
    uint8_t code;
  };
  int64_t Now() const { return real_ - clock_.OriginUs(); }
  bool TakeEvents() override {
    bool input = false;
    while (!keys_.empty() && keys_.front().real_us <= Now()) {
      input = TakeInput({InputEvent::Kind::Key, {KeyCodes::Kind::Plain, keys_.front().code}});
      keys_.pop_front();
    }
    return input;
  }
  void Nap(int64_t us) override {
    ASSERT_GT(us, 0);
    real_ += us;
  }
  void WaitForEvent(int timeout_ms) override {
    waits.push_back(timeout_ms);
    const int64_t until = timeout_ms < 0 ? INT64_MAX : Now() + int64_t{timeout_ms} * 1000;
    ASSERT_TRUE(!keys_.empty() || timeout_ms >= 0) << "waits for ever";
    real_ += std::min(until, keys_.empty() ? until : keys_.front().real_us) - Now();
  }
  PictureTiming Picture() const override {
    return {FrameGeneration() != shown_, shown_at_ + RefreshUs, shown_at_ + 100000, 0};
  }
  void Present(int64_t now_us) override {
    shown_ = FrameGeneration();
    shown_at_ = now_us;
    presents.push_back(now_us);
  }

  int64_t& real_;
  std::deque<TimedKey> keys_;
  uint64_t shown_ = ~FrameGeneration();  // nothing shown yet: the first picture is due at once
  int64_t shown_at_ = -RefreshUs;
};

struct Naps {
  std::string name;
  GameClock::NapStyle style;
  int64_t late_us;  // how late a Delay may end at the most
};

void PrintTo(const Naps& naps, std::ostream* os) {
  *os << naps.name;
}

class RealtimeLoop : public testing::TestWithParam<Naps> {
 protected:
  void SetUp() override {
    PowerOn();
    SetHost(&host);
  }
  void TearDown() override { SetHost(nullptr); }

  int64_t real = 1000000;
  HandMovedHost host{real, GetParam().style};
};

TEST_P(RealtimeLoop, ADelayEndsOnItsDeadlineAndPutsUpTheChangedPictureWhenDue) {
  host.Delay(5);  // the first picture goes up at once
  PutPixel(0, 0, 4);
  host.Delay(45);
  EXPECT_EQ(host.Clock(), 50000);
  const int64_t end = real - 1000000;
  EXPECT_GE(end, 50000);
  EXPECT_LE(end, 50000 + GetParam().late_us);
  ASSERT_EQ(host.presents.size(), 2u);
  EXPECT_LE(host.presents[0], 100);
  EXPECT_GE(host.presents[1], host.presents[0] + RefreshUs);
  EXPECT_LE(host.presents[1], host.presents[0] + RefreshUs + GetParam().late_us);
}

TEST_P(RealtimeLoop, AnIdlePollWaitsForTheNextEventAndTheClockCatchesUp) {
  host.KeyAt(2000000, 'a');
  host.Pump(true);
  EXPECT_EQ(host.waits, std::vector<int>{-1});
  EXPECT_FALSE(Keys().Empty());
  EXPECT_GE(host.Clock(), 2000000);
}

TEST_P(RealtimeLoop, AnIdlePollWakesWhenTheChangedPictureIsDue) {
  host.Delay(5);  // the first picture goes up
  PutPixel(0, 0, 5);
  host.KeyAt(3000000, 'a');
  host.Pump(true);  // not due yet: the wait ends when it is
  host.Pump(true);  // up to date: the wait ends with the key
  ASSERT_EQ(host.waits.size(), 2u);
  EXPECT_EQ(host.waits[0], 11);
  EXPECT_EQ(host.waits[1], -1);
  ASSERT_EQ(host.presents.size(), 2u);
  EXPECT_GE(host.presents[1] - host.presents[0], RefreshUs);
}

// Showing a recording: its inputs reach the game at their time on its clock, waited for in real
// time.
TEST_P(RealtimeLoop, SoundsItsTonesAndKeepsNoneThroughAPowerOn) {
  for (int run = 0; run < 2; ++run) {
    Sound(440);
    NoSound();
    EXPECT_TRUE(Speaker().History().empty()) << "run " << run;
    EXPECT_EQ(Speaker().TakeUntil(INT64_MAX).size(), 2u) << "run " << run;
    PowerOn();
  }
}

TEST_P(RealtimeLoop, ARecordingPlaysOnItsOwnClock) {
  InputTimeline recording;
  recording.Add(300000, {InputEvent::Kind::Key, {KeyCodes::Kind::Plain, 'k'}});
  host.Play(std::move(recording));
  host.Pump(true);
  EXPECT_EQ(host.Clock(), 300000);
  EXPECT_GE(real - 1000000, 300000);
  ASSERT_FALSE(Keys().Empty());
  EXPECT_EQ(Keys().Pop(), 'k');
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, RealtimeLoop,
    testing::Values(Naps{"Desktop", GameClock::DesktopNaps, 100},
                    Naps{"Page", GameClock::PageNaps, 100}),
    [](const testing::TestParamInfo<Naps>& info) { return info.param.name; });

}  // namespace
