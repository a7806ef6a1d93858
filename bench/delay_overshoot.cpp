// How late Delay returns on the desktop host, in the game's own patterns with the window open:
// the title box's wipe (a line, then 10 ms, 151 times), a pull's reels (a 100 ms tick, then a
// pause growing from 50 to 290 ms, 25 times) and a run of 1 ms waits. Each chain starts once the
// game clock has fallen behind real time, so that it catches up at its first Sound or Delay, after
// the chain's start is taken; every deadline after it is then known to within that catch-up, and
// the figures are upper bounds. The same deadlines slept to with sleep_until alone show what the
// machine itself allows.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

#include "bench_window.h"
#include "platform/console.h"
#include "platform/screen/graphics.h"
#include "platform/sdl/sdl_host.h"

namespace {

using Clock = std::chrono::steady_clock;
// Longer than the host lets the game clock lag before it catches up.
constexpr auto FallBehind = std::chrono::milliseconds(150);

// Waits `ms` whose end is due at `deadline`.
using Wait = void (*)(Clock::time_point deadline, uint16_t ms);

void HostDelay(Clock::time_point, uint16_t ms) {
  Delay(ms);
}
void SleepUntil(Clock::time_point deadline, uint16_t) {
  std::this_thread::sleep_until(deadline);
}

// Before each wait of `delays`, `step(i)` does what the game would; how late each wait ended goes
// into `overshoot_ms`.
void Chain(const std::vector<uint16_t>& delays, const std::function<void(std::size_t)>& step,
           Wait wait, std::vector<double>& overshoot_ms) {
  std::this_thread::sleep_for(FallBehind);
  Clock::time_point start;
  std::chrono::microseconds due{0};
  for (std::size_t i = 0; i < delays.size(); ++i) {
    if (i == 0) start = Clock::now();
    step(i);
    due += std::chrono::milliseconds(delays[i]);
    wait(start + due, delays[i]);
    overshoot_ms.push_back(
        std::chrono::duration<double, std::milli>(Clock::now() - start - due).count());
  }
}

void Wipe(Wait wait, std::vector<double>& overshoot_ms) {
  Chain(
      std::vector<uint16_t>(151, 10),
      [](std::size_t i) {
        SetColor(static_cast<int>(i % 16));
        Line(179, 150 + static_cast<int>(i), 450, 150 + static_cast<int>(i));
      },
      wait, overshoot_ms);
}

// Tick and pause alternate; the tick sounds as the pull's does.
void Pull(Wait wait, std::vector<double>& overshoot_ms) {
  std::vector<uint16_t> delays;
  for (uint16_t pause = 50; pause <= 290; pause += 10) {
    delays.push_back(100);
    delays.push_back(pause);
  }
  Chain(
      delays,
      [](std::size_t i) {
        if (i % 2 == 0) {
          SetColor(static_cast<int>(i % 16));
          Line(265, 207, 333, 207);
          Sound(500);
        } else {
          NoSound();
        }
      },
      wait, overshoot_ms);
  NoSound();
}

void ShortWaits(Wait wait, std::vector<double>& overshoot_ms) {
  Chain(
      std::vector<uint16_t>(200, 1), [](std::size_t) {}, wait, overshoot_ms);
}

std::vector<double> AllPatterns(Wait wait) {
  std::vector<double> overshoot_ms;
  Wipe(wait, overshoot_ms);
  Pull(wait, overshoot_ms);
  ShortWaits(wait, overshoot_ms);
  std::sort(overshoot_ms.begin(), overshoot_ms.end());
  return overshoot_ms;
}

// Prints the figures of `sorted` after `what`; returns the 99th percentile.
double Report(const char* what, const std::vector<double>& sorted) {
  double sum = 0;
  for (const double v : sorted) sum += v;
  const double p99 = sorted[sorted.size() * 99 / 100];
  std::printf("%s: mean %.3f ms, 99th percentile %.3f ms, max %.3f ms", what,
              sum / static_cast<double>(sorted.size()), p99, sorted.back());
  return p99;
}

}  // namespace

int main() {
  SdlHost host;
  SetHost(&host);
  std::vector<double> host_delay, plain_sleep;
  const int code = RunInGameWindow([&] {
    host_delay = AllPatterns(HostDelay);
    plain_sleep = AllPatterns(SleepUntil);
  });
  if (code != 0) return code;
  std::printf("Delay overshoot over %zu delays (title wipe, pull, 1 ms waits)", host_delay.size());
  const double p99 = Report("", host_delay);
  std::printf(" (goal under 1 ms at the 99th percentile: %s)\n", p99 < 1.0 ? "met" : "MISSED");
  Report("  the same deadlines by sleep_until alone", plain_sleep);
  std::printf("\n");
  return 0;
}
