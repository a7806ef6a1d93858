#include "platform/headless/headless_host.h"

#include <algorithm>
#include <cstdint>

#include "platform/console.h"
#include "platform/host/host.h"

HeadlessHost::HeadlessHost() = default;
HeadlessHost::~HeadlessHost() = default;

using Kind = InputEvent::Kind;

void HeadlessHost::Key(int64_t at_ms, uint8_t code) {
  Add(at_ms, {Kind::Key, {KeyCodes::Kind::Plain, code}});
}

void HeadlessHost::Text(int64_t at_ms, std::string_view s) {
  for (const char c : s) Key(at_ms, static_cast<uint8_t>(c));
}

void HeadlessHost::Extended(int64_t at_ms, uint8_t scan) {
  Add(at_ms, {Kind::Key, {KeyCodes::Kind::Extended, scan}});
}

void HeadlessHost::Move(int64_t at_ms, int x, int y) {
  Add(at_ms, {Kind::Move, {}, x, y});
}

void HeadlessHost::Press(int64_t at_ms, int x, int y, uint16_t button) {
  Add(at_ms, {Kind::Press, {}, x, y, button});
}

void HeadlessHost::Release(int64_t at_ms, int x, int y, uint16_t button) {
  Add(at_ms, {Kind::Release, {}, x, y, button});
}

void HeadlessHost::Click(int64_t at_ms, int x, int y, uint16_t button) {
  Press(at_ms, x, y, button);
  Release(at_ms, x, y, button);
}

void HeadlessHost::FocusLost(int64_t at_ms) {
  Add(at_ms, {Kind::FocusLost});
}

void HeadlessHost::CloseRequest(int64_t at_ms) {
  Add(at_ms, {Kind::Close});
}

void HeadlessHost::NoScreen(std::string why) {
  no_screen_ = true;
  fail_why_ = std::move(why);
}

// Unlike after NoScreen, CanOpenScreen still says yes and only OpenScreen fails. Both share one
// reason, the last one set.
void HeadlessHost::FailOpen(std::string why) {
  fail_open_ = true;
  fail_why_ = std::move(why);
}

void HeadlessHost::ConsoleInput(std::string line) { console_input_.push_back(std::move(line)); }

void HeadlessHost::SnapshotAt(int64_t at_ms) {
  // Keeps the times sorted, since only the front is looked at; a time asked for twice is captured
  // twice.
  snapshot_times_.insert(std::upper_bound(snapshot_times_.begin(), snapshot_times_.end(), at_ms),
                         at_ms);
}

const HeadlessHost::Snapshot* HeadlessHost::SnapshotFor(int64_t at_ms) const {
  for (const Snapshot& snapshot : snapshots_) {
    if (snapshot.time_ms == at_ms) return &snapshot;
  }
  return nullptr;
}

void HeadlessHost::Capture(int64_t time_ms) {
  snapshots_.push_back({time_ms, ScreenPixels(), Mouse().PointerVisible(), Mouse().PointerX(),
                        Mouse().PointerY()});
}

// The screen stands unchanged from now until `until_us`: requested snapshots before then see it.
void HeadlessHost::TakeSnapshotsBefore(int64_t until_us) {
  // Strictly before: when a delay ends at 100 ms, a snapshot for 100 waits for the next delay or
  // idle wait, so it includes what the game draws at that instant.
  while (!snapshot_times_.empty() && snapshot_times_.front() * 1000 < until_us) {
    Capture(snapshot_times_.front());
    snapshot_times_.erase(snapshot_times_.begin());
  }
}

int64_t HeadlessHost::Clock() { return playback_.Read(); }

void HeadlessHost::Delay(uint16_t ms) {
  const int64_t end = playback_.StartDelay(ms);
  // The start is worked back from the end: a 300 ms delay ending at 350000 us is recorded as
  // starting at 50.
  delays_.push_back({end / 1000 - ms, ms});
  TakeSnapshotsBefore(end);
  playback_.Deliver();
}

void HeadlessHost::Pump(bool idle) {
  // The clock jumps only when the game is idle and nothing was due.
  if (playback_.Deliver() || !idle) return;
  if (record_idle_frames_ && FrameGeneration() != last_idle_generation_) {
    last_idle_generation_ = FrameGeneration();
    Capture(NowMs());
  }
  const auto next = playback_.SkipToNextInput();
  if (!next) {
    // The game waits for ever from here: every later snapshot sees this screen.
    TakeSnapshotsBefore(INT64_MAX);
    throw ScriptExhausted{NowMs()};
  }
  TakeSnapshotsBefore(*next);
  playback_.Deliver();
}

uint32_t HeadlessHost::TimeOfDaySeed() {
  // A seed from the timeline goes first; otherwise the clock counts in 10 ms steps, so 0 to 9999
  // us gives 12345.
  if (const auto seed = playback_.TakeSeed()) return *seed;
  // Virtual time stands in for the time of day, so a scripted run repeats exactly.
  return static_cast<uint32_t>(playback_.NowUs() / 10000) * 2654435761u + 12345u;
}

bool HeadlessHost::CanOpenScreen(std::string& why) {
  if (no_screen_) why = fail_why_;
  return !no_screen_;
}

bool HeadlessHost::OpenScreen(std::string& why) {
  if (no_screen_ || fail_open_) {
    why = fail_why_;
    return false;
  }
  screen_open_ = true;
  return true;
}

void HeadlessHost::CloseScreen() { screen_open_ = false; }

void HeadlessHost::ReportNoScreen(std::string_view why) {
  no_screen_reports_.emplace_back(why);
}

void HeadlessHost::ConsoleWrite(std::string_view text) { console_output_ += text; }

void HeadlessHost::ConsoleReadLine() {
  // The read counts even when no line is left, and it never blocks.
  ++lines_read_;
  if (!console_input_.empty()) console_input_.pop_front();
}
