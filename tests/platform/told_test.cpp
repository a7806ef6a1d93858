// What the game tells: the lines of one instant as one telling, stamped with the clock as the
// game last read it, handed on before it next waits, sounds or polls.
#include "platform/host/host.h"
#include "platform/platform.h"
#include "platform/told.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/headless_test.h"

namespace {

std::vector<Told> heard;

class ToldTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    heard.clear();
    ListenToTold([](const Told& told) { heard.push_back(told); });
  }
};

TEST_F(ToldTest, LinesOfOneInstantAreOneTellingHandedOnAtTheNextWaitOrPoll) {
  Delay(30);
  Tell("You have 5 in hand.", Telling::Status);
  Tell("Insuficient coin");
  EXPECT_TRUE(heard.empty()) << "nothing before the game moves on";
  Sound(2000);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].lines, (std::vector<std::string>{"You have 5 in hand.", "Insuficient coin"}));
  EXPECT_EQ(heard[0].ms, 30);
  EXPECT_FALSE(heard[0].passing) << "news in it: not to be cut off";

  Delay(600);
  Tell("10 coin(s) inserted", Telling::Status);
  host.Key(5000, ' ');
  RunUntilScriptEnds([] { ReadKey(); });
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[1].lines, std::vector<std::string>{"10 coin(s) inserted"});
  EXPECT_EQ(heard[1].ms, 630) << "told before the wait for the key, stamped as drawn";
  EXPECT_TRUE(heard[1].passing);
}

TEST_F(ToldTest, NothingIsHeardOnceTheListenerStopsOrTheMachineIsPoweredOn) {
  Tell("Slot pulled");
  ListenToTold(nullptr);
  Delay(10);
  ListenToTold([](const Told& told) { heard.push_back(told); });
  Tell("Win 0 coin(s)");
  PowerOnMachine();
  Tell("Win 0 coin(s)");
  Delay(10);
  EXPECT_TRUE(heard.empty());
}

TEST_F(ToldTest, AVoiceSpeaksTheLinesAsSentences) {
  const Told told{{"Unwise Choise", "Are you sure you want to quit this program ?", "Quit",
                   "You have 5 in hand.", "- tesmor"}};
  EXPECT_EQ(SpokenText(told),
            "Unwise Choise. Are you sure you want to quit this program ? Quit. You have 5 in hand. "
            "- tesmor.");
}

}  // namespace
