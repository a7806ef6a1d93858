// PowerOn: every run starts from the state the program loads in, whatever the run before left.
#include "game/power_on.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string_view>

#include "mouse/mouse_calls.h"
#include "platform/random.h"
#include "platform/recording/recording.h"
#include "platform/host/host.h"
#include "platform/told.h"
#include "screens/wait_and_wipe.h"
#include "state/game_state.h"
#include "support/headless_test.h"

namespace {

using PowerOnTest = HeadlessTest;

int texts_heard = 0;

// Leaves a mark on every device of the PC but the screen, and on the game's own state.
void DirtyEverything(std::FILE* recording) {
  ListenToTold([](const Told&) { ++texts_heard; });
  RecordTo(recording);
  Keys().PushKey('a');
  ShowPointer();
  Sound(440);
  ScriptRandom({7});
  ClickBaseline = 9;
  CoinsInHand = 5;
  Command = PullCode;
}

TEST_F(PowerOnTest, LeavesNothingOfTheRunBefore) {
  std::FILE* recording = std::tmpfile();
  ASSERT_NE(recording, nullptr);
  OpenScreen();
  DirtyEverything(recording);
  PowerOn();
  EXPECT_FALSE(GraphicsOpen());
  Tell("heard?");
  HandOnTold();
  EXPECT_EQ(texts_heard, 0);
  EXPECT_FALSE(Recording());
  EXPECT_TRUE(Keys().Empty());
  EXPECT_FALSE(Mouse().PointerVisible());
  EXPECT_EQ(Speaker().Current(), 0);
  EXPECT_TRUE(Speaker().History().empty());
  Pcg32 fresh;
  EXPECT_EQ(Random(1000), fresh.Below(1000));
  EXPECT_EQ(ClickBaseline, 0);
  EXPECT_EQ(CoinsInHand, 0);
  EXPECT_EQ(Command, NoCommand);
  std::fclose(recording);
}

// A host that sounds its tones and reads none back.
class SoundingHost : public HeadlessHost {
 public:
  bool KeepsToneHistory() const override { return false; }
};

TEST_F(PowerOnTest, TheToneHistoryIsKeptForTheHostOfEachRun) {
  SoundingHost sounding;
  SetHost(&sounding);
  for (int run = 0; run < 2; ++run) {
    Sound(440);
    EXPECT_TRUE(Speaker().History().empty()) << "run " << run;
    PowerOn();
  }
  SetHost(&host);
  Sound(440);
  EXPECT_EQ(Speaker().History().size(), 1u);
  PowerOn();
  Sound(220);
  EXPECT_EQ(Speaker().History().size(), 1u) << "the run before left nothing";
}

}  // namespace
