// Whole runs of the game on the headless host under random input, with the game's invariants
// checked at every wait and every poll, which is between any two commands and between the steps
// of each: the purse rules, the reels, the screen's colour indices, the key queue and the pointer.
#pragma once

#include <cstdint>
#include <string>

#include "fuzz/purse_watch.h"

struct CampaignOptions {
  uint64_t seed = 1;
  uint64_t events = 1000000;  // input events to deliver in all
  int events_per_run = 2500;  // scripted for each run; a confirmed quit ends a run sooner
};

// The screens seen when the game sat waiting for input, one count per wait.
struct ScreenTally {
  uint64_t title = 0, main = 0, about_box = 0, quit_dialog = 0, won_game = 0, farewell = 0;
};

struct CampaignReport {
  uint64_t runs = 0;
  uint64_t events = 0;  // input events that reached the game
  int64_t game_ms = 0;
  uint64_t quits = 0;            // runs ended through the quit dialog and the farewell screen
  uint64_t closes = 0;           // runs ended by the desktop's close request
  uint64_t exhausted = 0;        // runs whose script ran out first
  uint64_t forced_spins = 0;     // reel stops scripted at a reseed with coins inserted
  uint64_t near_win_purses = 0;  // purses set a little under 200,000,000 at a new game
  PurseTally purse;
  ScreenTally screens;
  std::string failure;  // the first invariant broken, with how to replay it; empty when none was
};

// Plays runs from `options.seed` until `options.events` input events have reached the game or an
// invariant breaks. Run 0 plays from the seed itself, so a failing run replays on its own.
CampaignReport RunCampaign(const CampaignOptions& options);
// What the runs covered, a few lines of text.
std::string Summary(const CampaignReport& report);
