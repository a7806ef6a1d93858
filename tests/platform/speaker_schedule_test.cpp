#include "platform/speaker/speaker_schedule.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/case_names.h"

namespace {

using Edge = SpeakerSchedule::Edge;

// The browser's settings: a lead of 15 ms, edges eased over 0.5 ms, a rest after a second.
constexpr double LeadMs = 15, RampMs = 0.5, RestMs = 1000;
constexpr double Lead = LeadMs / 1000;

// One change handed on with the clocks as they then read, and where it should sound.
struct Handed {
  double stamp_ms;
  uint16_t hz;
  double page_ms, audio_s;
  bool hidden;
  Edge edge;
  double at_s;
  double rest_after_ms = -1;
  bool silenced_before = false;  // the page was muted just before
  double cancel_from_s = -1;
};

struct ScheduleCase {
  std::string name;
  std::vector<Handed> changes;
};

std::vector<ScheduleCase> Cases() {
  return {
      {"the first tone sounds one lead behind its stamp and keeps its length",
       {{1000, 440, 1000, 5.0, false, Edge::Start, 5.0 + Lead},
        {1100, 0, 1105, 5.105, false, Edge::Stop, 5.1 + Lead, 1000 + (Lead - 0.005) * 1000}}},
      {"a run of tones keeps every length however late, within the lead, the page hands it on",
       {{0, 440, 0, 0, false, Edge::Start, Lead},
        {50, 880, 55, 0.055, false, Edge::Retune, 0.05 + Lead},
        {100, 0, 101, 0.101, false, Edge::Stop, 0.1 + Lead, 1000 + (Lead - 0.001) * 1000}}},
      {"a tone a second after the last change gets a new map",
       {{0, 440, 0, 0, false, Edge::Start, Lead},
        {100, 0, 100, 0.1, false, Edge::Stop, 0.1 + Lead, 1000 + Lead * 1000},
        {1100, 440, 1100, 1.1, false, Edge::Start, 1.1 + Lead}}},
      {"a tone just under a second after it keeps the map",
       {{0, 440, 0, 0, false, Edge::Start, Lead},
        {100, 0, 100, 0.1, false, Edge::Stop, 0.1 + Lead, 1000 + Lead * 1000},
        {1099, 440, 1099, 1.099, false, Edge::Start, 1.099 + Lead}}},
      {"an audio clock that stood still while the device rested gets a new map",
       {{0, 440, 0, 0, false, Edge::Start, Lead},
        {100, 0, 100, 0.1, false, Edge::Stop, 0.1 + Lead, 1000 + Lead * 1000},
        {500, 440, 500, 0.2, false, Edge::Start, 0.2 + Lead}}},
      // Handed on 20 ms late, the first tone's map allows for it; the lateness measured then
      // fades by 1 % a change, and the next map allows for what is left of it.
      {"a late page lengthens the latency of its map by the lateness measured, which fades",
       {{0, 440, 20, 0.02, false, Edge::Start, 0.02 - 0.02 + Lead + 0.02},
        {100, 0, 120, 0.12, false, Edge::Stop, 0.1 + Lead + 0.02, 1000 + (Lead + 0.02 - 0.02) * 1000},
        {1200, 440, 1200, 1.2, false, Edge::Start, 1.2 + Lead + 0.02 * 0.99}}},
      {"the latency is at most four leads, and a change is never scheduled in the past",
       {{0, 440, 200, 0.2, false, Edge::Start, 0.2 + RampMs / 1000}}},
      {"a change that would sound too soon on its map gets a new one",
       {{0, 440, 0, 0, false, Edge::Start, Lead},
        {100, 0, 100, 0.1, false, Edge::Stop, 0.1 + Lead, 1000 + Lead * 1000},
        {200, 440, 230, 0.23, false, Edge::Start, 0.23 - 0.03 + Lead + 0.03}}},
      {"a hidden page sounds every change 1.5 s behind its stamp, lateness aside; shown again in "
       "a silence, it cancels what the hidden map still had ahead",
       {{0, 440, 0, 0, true, Edge::Start, 1.5},
        {100, 0, 1000, 1.0, true, Edge::Stop, 1.6, 1000 + 600},
        {1050, 440, 1050, 1.05, false, Edge::Start, 1.05 + Lead, -1, false, 1.05 + RampMs / 1000}}},
      // Ticks of 100 ms each scheduled 1.5 s ahead while hidden, then the page shown again.
      {"a page shown again mid-tone cancels the hidden map's changes after that tone, which keeps "
       "its length; the new map starts after it",
       {{0, 500, 0, 0, true, Edge::Start, 1.5},
        {100, 0, 1000, 1.0, true, Edge::Stop, 1.6, 1600},
        {200, 500, 1000, 1.0, true, Edge::Start, 1.7},
        {300, 0, 1000, 1.0, true, Edge::Stop, 1.8, 1800},
        {1720, 500, 1720, 1.72, false, Edge::Start, 1.8005 + RampMs / 2000, -1, false, 1.8005},
        {1820, 0, 1820, 1.82, false, Edge::Stop, 1.9005 + RampMs / 2000,
         1000 + (0.0805 + RampMs / 2000) * 1000}}},
      {"a page muted while a tone sounds starts the next tone from silence",
       {{0, 440, 0, 0, false, Edge::Start, Lead},
        {50, 880, 50, 0.05, false, Edge::Start, 0.05 + Lead, -1, true}}},
  };
}

void PrintTo(const ScheduleCase& c, std::ostream* os) { *os << c.name; }

class Schedule : public ::testing::TestWithParam<ScheduleCase> {};

TEST_P(Schedule, PutsEachChangeOnTheAudioClock) {
  SpeakerSchedule schedule(LeadMs, RampMs, RestMs);
  int index = 0;
  for (const Handed& c : GetParam().changes) {
    SCOPED_TRACE("change " + std::to_string(index++));
    if (c.silenced_before) schedule.Silenced();
    const SpeakerSchedule::Step step =
        schedule.Change(c.stamp_ms, c.hz, {c.page_ms, c.audio_s, c.hidden});
    EXPECT_EQ(step.edge, c.edge);
    EXPECT_NEAR(step.at_s, c.at_s, 1e-9);
    EXPECT_NEAR(step.rest_after_ms, c.rest_after_ms, 1e-6);
    EXPECT_NEAR(step.cancel_from_s, c.cancel_from_s, 1e-9);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Schedule, ::testing::ValuesIn(Cases()), ByName);

}  // namespace
