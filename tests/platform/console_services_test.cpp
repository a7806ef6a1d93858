// The console services on the headless host: key queue, Delay, the tone timeline, random numbers.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "platform/console.h"
#include "platform/random.h"
#include "support/headless_test.h"

using ConsoleServices = HeadlessTest;

// Fourteen plain keys and one extended key fill the queue with sixteen codes, so a limit of
// fifteen codes would refuse the extended key here. Once full, the queue turns away both kinds and
// keeps what it holds.
TEST(KeyQueue, HoldsFifteenKeysAndCountsAnExtendedKeyOnce) {
  KeyQueue keys;
  for (int i = 0; i < 14; ++i) EXPECT_TRUE(keys.PushKey(static_cast<uint8_t>('a' + i)));
  EXPECT_TRUE(keys.PushExtended(59));  // the fifteenth key, two codes
  EXPECT_EQ(keys.KeysWaiting(), 15u);
  EXPECT_FALSE(keys.PushKey('z'));
  EXPECT_FALSE(keys.PushExtended(60));
  for (int i = 0; i < 14; ++i) EXPECT_EQ(keys.Pop(), 'a' + i);
  EXPECT_EQ(keys.Pop(), 0);
  EXPECT_EQ(keys.KeysWaiting(), 1u);  // the extended key's scan code still waits
  // Half an extended key still counts as a whole one, which leaves fourteen places free: 'q' fits,
  // and lines up behind the scan code 59.
  EXPECT_TRUE(keys.PushKey('q'));
  EXPECT_EQ(keys.Pop(), 59);
  EXPECT_EQ(keys.Pop(), 'q');
  EXPECT_TRUE(keys.Empty());
}

TEST(UpCase, RaisesOnlyLowerCaseLetters) {
  // The edges of the lower-case run and their neighbours; accented letters and the rest of the top
  // half stay as they are.
  const std::pair<uint8_t, uint8_t> cases[] = {
      {0, 0},     {'@', '@'}, {'A', 'A'},   {'Z', 'Z'},   {'[', '['},
      {'`', '`'}, {'a', 'A'}, {'m', 'M'},   {'z', 'Z'},   {'{', '{'},
      {'1', '1'}, {';', ';'}, {0x81, 0x81}, {0xE1, 0xE1}, {0xFF, 0xFF},
  };
  for (const auto& [key, raised] : cases) EXPECT_EQ(UpCase(key), raised) << int{key};
}

TEST_F(ConsoleServices, DelayMovesTheClockExactlyAndKeepsKeysTypedMeanwhile) {
  host.Text(30, "ab");
  host.Extended(150, 59);
  Delay(100);
  Delay(100);
  EXPECT_EQ(host.NowMs(), 200);
  // Each record holds the clock at the start of the Delay and the length asked for, so the second
  // begins at 100, where the first ended.
  EXPECT_EQ(host.Delays(), (std::vector<HeadlessHost::DelayRecord>{{0, 100}, {100, 100}}));
  ASSERT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 'a');
  EXPECT_EQ(ReadKey(), 'b');
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_EQ(ReadKey(), 59);
  EXPECT_EQ(host.NowMs(), 200);  // all of them were waiting already
}

TEST_F(ConsoleServices, ToneChangesAreStampedWithTheGameClock) {
  Sound(2000);
  Delay(10);
  NoSound();
  Sound(2500);
  Delay(600);
  NoSound();
  // Stamps are in microseconds while Delay takes milliseconds: 10 ms gives 10000, and 600 ms more
  // give 610000. NoSound and Sound at the same instant leave two entries, which must not be
  // merged.
  EXPECT_EQ(Tones(), (std::vector<ToneChange>{{0, 2000}, {10000, 0}, {10000, 2500}, {610000, 0}}));
}

TEST_F(ConsoleServices, ReadKeyWaitsForTheNextScriptedKey) {
  host.Key(5000, 'x');
  EXPECT_EQ(ReadKey(), 'x');
  EXPECT_EQ(host.NowMs(), 5000);
  EXPECT_EQ(RunUntilScriptEnds([] { ReadKey(); }), -1);
}

TEST_F(ConsoleServices, APollLoopThatChangesNothingWaitsForTheNextEvent) {
  host.Key(700, 'k');
  // The loop body never touches the clock, so the polling itself has to bring it to 700.
  int polls = 0;
  while (!KeyPressed()) ++polls;
  EXPECT_EQ(host.NowMs(), 700);
  EXPECT_LE(polls, 2);
}

TEST_F(ConsoleServices, ScriptedRandomValuesComeFirstThenTheGenerator) {
  ScriptRandom({3, 9, 1});
  EXPECT_EQ(Random(4), 3);
  EXPECT_EQ(Random(4), 1);  // 9 mod 4
  EXPECT_EQ(Random(4), 1);
  std::set<uint16_t> seen;
  for (int i = 0; i < 2000; ++i) {
    const uint16_t value = Random(15);
    ASSERT_LT(value, 15);
    seen.insert(value);
  }
  EXPECT_EQ(seen.size(), 15u);
}

TEST_F(ConsoleServices, RandomizeSeedsFromTheClock) {
  auto draw = [] {
    Randomize();
    std::vector<uint16_t> values;
    for (int i = 0; i < 4; ++i) values.push_back(Random(60000));
    return values;
  };
  const auto at_start = draw();
  EXPECT_EQ(draw(), at_start);  // same virtual time, same seed
  Delay(1000);
  EXPECT_NE(draw(), at_start);
}

TEST(Pcg32, BoundedDrawIsUniform) {
  Pcg32 generator;
  generator.Seed(42);
  std::array<int, 3> counts{};
  constexpr int draws = 300000;
  for (int i = 0; i < draws; ++i) ++counts[generator.Below(3)];
  // Each count should be near 100000 with a standard deviation of about 258, so the tolerance of
  // 3000 leaves ample room for chance.
  for (const int count : counts) EXPECT_NEAR(count, draws / 3, draws / 100);
}
