// The clock a recording plays on: its readings and jumps, its delays, its waits for input.
#include "platform/playback/playback_clock.h"

#include <gtest/gtest.h>

#include "platform/console.h"
#include "support/headless_test.h"

namespace {

using PlaybackClockTest = HeadlessTest;

TEST_F(PlaybackClockTest, MakesTheRecordedJumpsAndHandsOnInputsAtTheirTime) {
  InputTimeline recording;
  recording.AddReadingJump(0, 40000, 1);   // the second reading at 0 found the clock at 40 ms
  recording.AddClockJump(100000, 250000);  // a delay begun at 100 ms began at 250 ms
  recording.Add(500000, {InputEvent::Kind::Key, {KeyCodes::Kind::Plain, 'k'}});
  recording.AddSeed(77);
  PlaybackClock clock(std::move(recording));
  EXPECT_EQ(clock.Read(), 0);
  EXPECT_EQ(clock.Read(), 40000);
  EXPECT_EQ(clock.StartDelay(60), 100000);
  EXPECT_EQ(clock.StartDelay(10), 260000);
  EXPECT_FALSE(clock.Deliver());
  EXPECT_EQ(clock.SkipToNextInput(), 500000);
  EXPECT_TRUE(clock.Deliver());
  EXPECT_EQ(ReadKey(), 'k');
  EXPECT_EQ(clock.SkipToNextInput(), std::nullopt);
  EXPECT_EQ(clock.NowUs(), 500000);
  EXPECT_EQ(clock.TakeSeed(), 77u);
  EXPECT_EQ(clock.TakeSeed(), std::nullopt);
}

// An input stamped before the clock stands (a recording's inputs taken late) comes at once; the
// clock never goes back.
TEST_F(PlaybackClockTest, NeverGoesBack) {
  InputTimeline recording;
  recording.Add(20000, {InputEvent::Kind::Key, {KeyCodes::Kind::Plain, 'k'}});
  PlaybackClock clock(std::move(recording));
  clock.StartDelay(50);
  EXPECT_EQ(clock.SkipToNextInput(), 50000);
}

}  // namespace
