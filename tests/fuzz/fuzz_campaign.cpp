#include "fuzz/fuzz_campaign.h"

#include <algorithm>
#include <array>
#include <exception>

#include "fuzz/fuzz_script.h"
#include "game/command_loop.h"
#include "game/power_on.h"
#include "platform/console.h"
#include "platform/headless/headless_host.h"
#include "platform/host/host.h"
#include "platform/host/machine.h"
#include "platform/screen/graphics.h"
#include "purse/purse.h"
#include "state/game_state.h"

namespace {

struct InvariantBroken {
  std::string what;
};

// So many looks without the game clock moving means a loop that never waits.
constexpr uint64_t MaxLooksWithoutTime = 1000000;
// Game time between two scans of the whole screen; a stray pixel value would stay until drawn
// over, and scanning at every wait would cost more than the game itself.
constexpr int64_t ScanEveryMs = 60000;

bool InScreen(int x, int y) {
  return x >= 0 && x < ScreenWidth && y >= 0 && y < ScreenHeight;
}

bool OnlyPaletteIndices(const Framebuffer& pixels) {
  uint8_t bits = 0;
  for (const uint8_t pixel : pixels) bits |= pixel;
  return bits < 16;
}

// The about box waits with its first credit line, yellow, at rest at y 150.
bool ShowsCredits() {
  for (int y = 150; y < 158; ++y) {
    for (int x = 288; x < 296; ++x) {
      if (GetPixel(x, y) == 14) return true;
    }
  }
  return false;
}

// The quit dialog's blue title strip lies over the machine body's grey.
bool ShowsQuitDialog() {
  return GetPixel(300, 158) == 1;
}

// Under the winning purse: the win test comes only at the top of a pass, and a purse set at or
// above it in mid-pass would let a command slip in before the test, as no real purse can.
// Some purses are one win of a common bet short of exactly 200,000,000.
int32_t NearWinningPurse(Pcg32& rng) {
  constexpr std::array<int32_t, 5> multipliers = {2, 5, 10, 15, 20};
  constexpr std::array<int32_t, 4> bets = {1, 10, 100, 1000};
  switch (Draw(rng, 3)) {
    case 0:
      return WinningPurse - 1;
    case 1:
      return WinningPurse - multipliers[static_cast<size_t>(Draw(rng, 5))] *
                                bets[static_cast<size_t>(Draw(rng, 4))];
    default:
      return WinningPurse - 2 - Draw(rng, 30000);
  }
}

// The headless host that looks at the game each time the game hands it control: at every
// Delay and every poll of the keyboard or the mouse.
class FuzzHost : public HeadlessHost {
 public:
  FuzzHost(Pcg32& rng, bool near_win, CampaignReport& report)
      : rng_(rng), near_win_(near_win), report_(report), watch_(LookAtGame()) {}

  void Delay(uint16_t ms) override {
    Look(false);
    HeadlessHost::Delay(ms);
  }
  void Pump(bool idle) override {
    Look(idle);
    HeadlessHost::Pump(idle);
  }
  // A pull reseeds the generator before its frames: now and then the fuzzer decides where the
  // reels stop, for the rarer wins. (A quit dialog cancelled with coins inserted reseeds too;
  // its dots then take the values.)
  uint32_t TimeOfDaySeed() override {
    if (CoinsInserted > 0 && Draw(rng_, 3) == 0) {
      ScriptRandom(ForcedSpin(rng_));
      ++report_.forced_spins;
    }
    return HeadlessHost::TimeOfDaySeed();
  }

  void Look(bool idle) {
    CheckTime();
    const GameLook now = LookAtGame();
    if (std::string broken = watch_.Follow(now); !broken.empty()) throw InvariantBroken{broken};
    CheckPlatform();
    if (!idle) return;
    // Only the farewell screen takes its click baseline before it shows the pointer.
    if (!Mouse().PointerVisible() && !QuitRequested) {
      throw InvariantBroken{"the game waits for input with the pointer hidden"};
    }
    if (NowMs() >= next_scan_ms_) {
      next_scan_ms_ = NowMs() + ScanEveryMs;
      CheckScreen();
    }
    TallyScreen();
    if (near_win_) SetPurseNearWin(now);
  }

  // The last look, when the run has ended or its script has run out.
  void LookAtEnd() {
    Look(false);
    CheckScreen();
  }

  const PurseTally& Purse() const { return watch_.Tally(); }

 private:
  void CheckTime() {
    if (Clock() != last_look_us_) {
      last_look_us_ = Clock();
      looks_without_time_ = 0;
    } else if (++looks_without_time_ > MaxLooksWithoutTime) {
      throw InvariantBroken{"the game polls for ever without waiting"};
    }
  }

  void CheckPlatform() const {
    if (Keys().KeysWaiting() > KeyQueue::Capacity) {
      throw InvariantBroken{"the key queue overflowed"};
    }
    const MouseDriver& mouse = Mouse();
    if (mouse.HideLevel() > 0) throw InvariantBroken{"the pointer's hide level rose above visible"};
    if (!InScreen(mouse.ReportedX(), mouse.ReportedY()) ||
        !InScreen(mouse.PointerX(), mouse.PointerY())) {
      throw InvariantBroken{"the pointer was reported off the screen"};
    }
    if (GetColor() < 0 || GetColor() > 15 || GetFillColor() < 0 || GetFillColor() > 15) {
      throw InvariantBroken{"a drawing colour outside 0-15"};
    }
  }

  // The kernel clips every write to the 640 x 480 screen; what it holds must be colour indices.
  void CheckScreen() {
    if (FrameGeneration() == checked_generation_) return;
    checked_generation_ = FrameGeneration();
    if (!OnlyPaletteIndices(ScreenPixels())) {
      throw InvariantBroken{"the screen holds a pixel outside colours 0-15"};
    }
  }

  void TallyScreen() const {
    ScreenTally& screens = report_.screens;
    if (QuitRequested) {
      ++screens.farewell;
    } else if (watch_.Tally().new_games == 0) {
      ++screens.title;
    } else if (CoinsInHand >= WinningPurse) {
      ++screens.won_game;
    } else if (ShowsCredits()) {
      ++screens.about_box;
    } else if (ShowsQuitDialog()) {
      ++screens.quit_dialog;
    } else {
      ++screens.main;
    }
  }

  // At the first wait of a new game, now and then, a purse a few wins short of the winning one,
  // drawn in the readout as the game would have drawn it.
  void SetPurseNearWin(const GameLook& now) {
    const uint64_t games = watch_.Tally().new_games;
    if (games == games_considered_) return;
    games_considered_ = games;
    if (now.hand != StartingCoins || now.bet != 0 || GetTextFont() != DefaultFont) return;
    const int color = GetColor();
    ShowPurse(false);
    CoinsInHand = NearWinningPurse(rng_);
    ShowPurse(true);
    SetColor(color);
    watch_.Adopt(LookAtGame());
    ++report_.near_win_purses;
  }

  Pcg32& rng_;
  bool near_win_;
  CampaignReport& report_;
  PurseWatch watch_;
  uint64_t checked_generation_ = ~uint64_t{0};
  int64_t next_scan_ms_ = 0;
  uint64_t games_considered_ = 0;
  int64_t last_look_us_ = -1;
  uint64_t looks_without_time_ = 0;
};


uint64_t SplitMix(uint64_t x) {
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

uint64_t RunSeed(uint64_t campaign_seed, uint64_t run) {
  return run == 0 ? campaign_seed : SplitMix(campaign_seed ^ SplitMix(run));
}

void AddTally(PurseTally& sum, const PurseTally& run) {
  sum.bets += run.bets;
  sum.new_games += run.new_games;
  sum.won_games += run.won_games;
  sum.count_steps += run.count_steps;
  for (size_t m = 0; m < sum.spins_by_multiplier.size(); ++m) {
    sum.spins_by_multiplier[m] += run.spins_by_multiplier[m];
  }
}

std::string Failure(uint64_t seed, int64_t at_ms, uint64_t events, const std::string& what) {
  const std::string run = std::to_string(seed);
  return "run seed " + run + ", " + std::to_string(events) + " events in, at " +
         std::to_string(at_ms) + " ms: " + what + " (replay: corvane-fuzz --seed " + run +
         " --events 1)";
}

// One whole run: start-up, title box, as much play as the script holds, and the way out.
void PlayRun(uint64_t seed, int events, CampaignReport& report) {
  PowerOn();
  Pcg32 rng;
  rng.Seed(seed);
  const bool near_win = Draw(rng, 4) == 0;
  FuzzHost host(rng, near_win, report);
  SetHost(&host);
  ScriptWriter writer(host, rng);
  writer.Write(events);
  std::string broken;
  try {
    const int code = RunGame();
    host.LookAtEnd();
    if (code != 0) broken = "the run ended with exit code " + std::to_string(code);
    ++(GraphicsOpen() ? report.closes : report.quits);
  } catch (const ScriptExhausted&) {
    host.LookAtEnd();
    ++report.exhausted;
  } catch (const InvariantBroken& invariant) {
    broken = invariant.what;
  } catch (const std::exception& e) {
    broken = std::string("the game threw ") + e.what();
  }
  const auto& times = writer.EventTimes();
  const auto delivered = static_cast<uint64_t>(
      std::upper_bound(times.begin(), times.end(), host.NowMs()) - times.begin());
  report.events += delivered;
  report.game_ms += host.NowMs();
  ++report.runs;
  AddTally(report.purse, host.Purse());
  if (!broken.empty()) report.failure = Failure(seed, host.NowMs(), delivered, broken);
  SetHost(nullptr);
}

}  // namespace

CampaignReport RunCampaign(const CampaignOptions& options) {
  CampaignReport report;
  while (report.events < options.events && report.failure.empty()) {
    const uint64_t left = options.events - report.events;
    const int events = static_cast<int>(std::min<uint64_t>(left, options.events_per_run));
    PlayRun(RunSeed(options.seed, report.runs), events, report);
  }
  return report;
}

std::string Summary(const CampaignReport& r) {
  const auto n = [](uint64_t count) { return std::to_string(count); };
  const auto& spins = r.purse.spins_by_multiplier;
  uint64_t settled = 0;
  for (const uint64_t count : spins) settled += count;
  const ScreenTally& seen = r.screens;
  return n(r.events) + " events in " + n(r.runs) + " runs, " + n(r.game_ms / 3600000) +
         " game hours; runs ended: " + n(r.quits) + " quit, " + n(r.closes) + " closed, " +
         n(r.exhausted) + " out of script\n" + n(r.purse.bets) + " bets, " + n(r.purse.new_games) +
         " new games, " + n(settled) + " spins settled (x20 " + n(spins[20]) + ", x15 " +
         n(spins[15]) + ", x10 " + n(spins[10]) + ", x5 " + n(spins[5]) + ", x2 " + n(spins[2]) +
         ", lost " + n(spins[0]) + "), " + n(r.purse.count_steps) + " count-up steps, " +
         n(r.forced_spins) + " spins forced, " + n(r.near_win_purses) +
         " purses set near the win, " + n(r.purse.won_games) + " games won\nwaits seen: title " +
         n(seen.title) + ", main " + n(seen.main) + ", about box " + n(seen.about_box) +
         ", quit dialog " + n(seen.quit_dialog) + ", won game " + n(seen.won_game) + ", farewell " +
         n(seen.farewell) + "\n";
}
