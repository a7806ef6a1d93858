#include "platform/speaker/speaker_schedule.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/case_names.h"

namespace {

using Edge = SpeakerSchedule::Edge;

// The browser's settings: a lead of 20 ms, edges eased over 0.5 ms, a rest after a second.
constexpr double LeadMs = 20, RampMs = 0.5, RestMs = 1000;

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

// A page is as late as one lead at first, and 1% of that fades at every change handed on while it
// is shown: after n changes in time, the latency a new map takes is 20 ms + 20 ms x 0.99^n.
constexpr double Faded(int n) {
  double lateness_s = LeadMs / 1000;
  for (int i = 0; i < n; ++i) lateness_s *= 0.99;
  return LeadMs / 1000 + lateness_s;
}

std::vector<ScheduleCase> Cases() {
  return {
      {"the first tone sounds two leads behind its stamp and keeps its length",
       {{1000, 440, 1000, 5.0, false, Edge::Start, 5.0 + Faded(1)},
        {1100, 0, 1105, 5.105, false, Edge::Stop, 5.1 + Faded(1),
         1000 + (Faded(1) - 0.005) * 1000}}},
      {"a run of tones keeps every length however late the page hands it on",
       {{0, 440, 0, 0, false, Edge::Start, Faded(1)},
        {50, 880, 70, 0.07, false, Edge::Retune, 0.05 + Faded(1)},
        {100, 0, 101, 0.101, false, Edge::Stop, 0.1 + Faded(1), 1000 + (Faded(1) - 0.001) * 1000}}},
      {"a tone a second after the last change gets a new map",
       {{0, 440, 0, 0, false, Edge::Start, Faded(1)},
        {100, 0, 100, 0.1, false, Edge::Stop, 0.1 + Faded(1), 1000 + Faded(1) * 1000},
        {1100, 440, 1100, 1.1, false, Edge::Start, 1.1 + Faded(3)}}},
      {"a tone just under a second after it keeps the map",
       {{0, 440, 0, 0, false, Edge::Start, Faded(1)},
        {100, 0, 100, 0.1, false, Edge::Stop, 0.1 + Faded(1), 1000 + Faded(1) * 1000},
        {1099, 440, 1099, 1.099, false, Edge::Start, 1.099 + Faded(1)}}},
      {"an audio clock that stood still while the device rested gets a new map",
       {{0, 440, 0, 0, false, Edge::Start, Faded(1)},
        {100, 0, 100, 0.1, false, Edge::Stop, 0.1 + Faded(1), 1000 + Faded(1) * 1000},
        {500, 440, 500, 0.2, false, Edge::Start, 0.2 + Faded(3)}}},
      {"a late page lengthens the latency of the next map",
       {{0, 440, 30, 0.03, false, Edge::Start, 0.03 - 0.03 + 0.02 + 0.03}}},
      {"the latency is at most four leads, and a change is never scheduled in the past",
       {{0, 440, 200, 0.2, false, Edge::Start, 0.2 + RampMs / 1000}}},
      {"a change that would sound too soon on its map gets a new one",
       {{0, 440, 0, 0, false, Edge::Start, Faded(1)},
        {100, 0, 100, 0.1, false, Edge::Stop, 0.1 + Faded(1), 1000 + Faded(1) * 1000},
        {200, 440, 250, 0.25, false, Edge::Start, 0.25 - 0.05 + 0.02 + 0.05}}},
      {"a hidden page sounds every change 1.5 s behind its stamp, lateness aside; shown again in "
       "a silence, it cancels what the hidden map still had ahead",
       {{0, 440, 0, 0, true, Edge::Start, 1.5},
        {100, 0, 1000, 1.0, true, Edge::Stop, 1.6, 1000 + 600},
        {1050, 440, 1050, 1.05, false, Edge::Start, 1.05 + Faded(1), -1, false,
         1.05 + RampMs / 1000}}},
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
       {{0, 440, 0, 0, false, Edge::Start, Faded(1)},
        {50, 880, 50, 0.05, false, Edge::Start, 0.05 + Faded(1), -1, true}}},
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
