#include "game/spin.h"

#include <string>

#include "display/machine_face.h"
#include "display/message_line.h"
#include "platform/console.h"
#include "platform/screen/graphics.h"
#include "purse/purse.h"
#include "purse/tones.h"
#include "state/game_state.h"
#include "toolkit/panels.h"

namespace {

constexpr int SpinFrames = 25;
constexpr uint16_t FirstPause = 50;
constexpr uint16_t PauseGrowth = 10;

// The lever pulled down: a short arm and a ball on its end, in the colours that are set.
void DrawPulledLever() {
  Bar(401, 201, 417, 210);
  Circle(427, 205, 10);
  for (int k = 1; k <= 7; ++k) Line(417, 201 + k, 437, 201 + k);
  for (int k = 1; k <= 6; ++k) Line(417 + k, 202 - k, 437 - k, 202 - k);
  for (int k = 1; k <= 6; ++k) Line(417 + k, 208 + k, 437 - k, 208 + k);
}

// Down for 300 ms and back to rest. Starts with ShowMessage's colours: drawing 0, fill 7.
void AnimateLever() {
  DrawLeverKnob();
  Bar(401, 201, 420, 210);  // covers the white edges of arm and shaft
  Bar(419, 180, 428, 210);
  SetColor(15);
  DrawPulledLever();
  Delay(300);
  SetColor(0);
  DrawPulledLever();
  DrawLeverAtRest();
  DrawBevel(250, 200, 100, 20, Pressed);
}

void SpinReels() {
  SetTextStyle(DefaultFont, HorizDir, 0);
  Randomize();
  uint16_t pause = FirstPause;
  for (int frame = 1; frame <= SpinFrames; ++frame) {
    SetColor(7);
    DrawReels();
    SetColor(8);
    for (uint16_t& reel : Reels) reel = static_cast<uint16_t>(Random(4) + Heart);
    DrawReels();
    Sound(500);
    Delay(100);
    NoSound();
    Delay(pause);
    pause += PauseGrowth;
  }
}

// Coins added per step of the count-up: shrinking as the rest of the win shrinks.
int16_t CountStep(int16_t left) {
  if (left > 10000) return 1000;
  if (left > 1000) return 100;
  if (left > 100) return 10;
  return 1;
}

}  // namespace

int MatchCount(int i) {
  int count = 0;
  for (const uint16_t reel : Reels) count += reel == Reels[i - 1] ? 1 : 0;
  return count;
}

int PayoutMultiplier() {
  if (MatchCount(1) == 4) {
    switch (Reels[0]) {
      case Spade:
        return 20;
      case Heart:
        return 15;
      case Club:
      case Diamond:
        return 10;
      default:
        break;
    }
  }
  for (int i = 1; i <= 4; ++i) {
    if (MatchCount(i) == 3) return 5;
  }
  if (Reels[0] == Reels[1] || Reels[2] == Reels[3]) return 2;
  return 0;
}

void CountUpWinnings(int16_t n) {
  int new_width = PurseNumberWidth(CoinsInHand);
  while (n > 0) {
    const int old_width = PurseNumberWidth(CoinsInHand);
    SetColor(0);
    DrawPurseNumber();
    const int16_t step = CountStep(n);
    CoinsInHand += step;
    n = static_cast<int16_t>(n - step);
    new_width = PurseNumberWidth(CoinsInHand);
    if (new_width != old_width) {
      DrawInHandLabel(old_width);  // still in colour 0
      SetColor(10);
      DrawInHandLabel(new_width);
    }
    SetColor(14);
    DrawPurseNumber();
    Chirp(50, 100);
  }
  SetColor(10);
  DrawInHandLabel(new_width);
  TellPurse();
}

void SettleSpin() {
  const auto win = static_cast<int16_t>(CoinsInserted * PayoutMultiplier());
  ShowMessage("Win " + DecimalText(win) + " coin(s)");
  if (win > 0) CountUpWinnings(win);
  CoinsInserted = 0;
}

void PullSlot() {
  ShowMessage("Slot pulled");
  AnimateLever();
  SpinReels();
  SettleSpin();
}
