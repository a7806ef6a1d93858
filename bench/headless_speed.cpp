// How fast the headless host plays: a pull with a 20,000-coin count-up, and a whole scripted run.
#include <chrono>
#include <cstdio>

#include "game/command_loop.h"
#include "game/power_on.h"
#include "game/spin.h"
#include "platform/headless/headless_host.h"
#include "platform/host/host.h"
#include "platform/random.h"
#include "platform/screen/graphics.h"
#include "state/game_state.h"
#include "toolkit/builtin_images.h"
#include "toolkit/graphics_startup.h"

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Twenty-five frames of four spades.
std::vector<uint16_t> AllSpades() { return std::vector<uint16_t>(100, 3); }

// Times PullSlot alone on a fresh host each round and keeps the fastest, the one least disturbed
// by other work on the machine.
void PullWithTopWin() {
  constexpr int rounds = 20;
  double best = 1e9;
  int64_t game_ms = 0;
  for (int round = 0; round < rounds; ++round) {
    HeadlessHost host;
    PowerOn();
    // Must come before StartGraphics, which opens the screen on the installed host.
    SetHost(&host);
    StartGraphics();
    CoinsInHand = 4000;
    CoinsInserted = 1000;
    ScriptRandom(AllSpades());
    const auto start = Clock::now();
    PullSlot();
    best = std::min(best, Milliseconds(Clock::now() - start));
    game_ms = host.NowMs();
    // The host dies with this round, so it is uninstalled first and no pointer to it is left
    // behind.
    SetHost(nullptr);
  }
  std::printf("headless pull with a 20,000-coin count-up: %.3f ms wall for %.1f s of game time "
              "(best of %d; goal under 5 ms)\n",
              best, game_ms / 1000.0, rounds);
}

void WholeRun() {
  HeadlessHost host;
  PowerOn();
  SetHost(&host);
  // Title box answered, ten rounds of bet-max and pull, the credits, then quit.
  int64_t t = 1000;
  host.Key(t, ' ');
  for (int round = 0; round < 10; ++round) {
    t += 3000;
    host.Key(t, '4');
    t += 1000;
    host.Key(t, ' ');
    // A round takes 64 s of game time: the first has its keys at 4 s and 5 s, and after ten t
    // stands at 641 s.
    t += 60000;
  }
  host.Key(t, ';');
  // The credits scroll for 30 steps of 100 ms, so 5 s after they are asked for this key meets
  // their wait.
  host.Key(t + 5000, 'x');
  host.Key(t + 10000, 27);
  host.Key(t + 11000, 'y');
  host.Key(t + 14000, ' ');
  const auto start = Clock::now();
  // Stays -1, and is printed so, if the script runs out before RunGame returns.
  int code = -1;
  try {
    code = RunGame();
  } catch (const ScriptExhausted&) {
  }
  const double wall_ms = Milliseconds(Clock::now() - start);
  std::printf("headless whole run (exit code %d): %.1f s of game time in %.2f ms wall, %.0f game "
              "seconds per wall second (goal over 10,000)\n",
              code, host.NowMs() / 1000.0, wall_ms, host.NowMs() / wall_ms);
  SetHost(nullptr);
}

}  // namespace

int main() {
  PullWithTopWin();
  WholeRun();
}
