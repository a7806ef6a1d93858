#include "platform/headless/headless_host.h"

#include <algorithm>
#include <cstdint>

#include "platform/console.h"
#include "platform/platform.h"

HeadlessHost::HeadlessHost() = default;
HeadlessHost::~HeadlessHost() = default;

void HeadlessHost::Add(Event event) {
  // Keep the script in time order; events of one time stay in the order given.
  const auto at = std::upper_bound(
      script_.begin(), script_.end(), event.time_ms,
      [](int64_t time, const Event& e) { return time < e.time_ms; });
  script_.insert(at, event);
}

void HeadlessHost::Key(int64_t at_ms, uint8_t code) {
  Add({at_ms, Kind::Key, {KeyCodes::Kind::Plain, code}, 0, 0, 0});
}

void HeadlessHost::Text(int64_t at_ms, std::string_view s) {
  for (const char c : s) Key(at_ms, static_cast<uint8_t>(c));
}

void HeadlessHost::Extended(int64_t at_ms, uint8_t scan) {
  Add({at_ms, Kind::Key, {KeyCodes::Kind::Extended, scan}, 0, 0, 0});
}

void HeadlessHost::Move(int64_t at_ms, int x, int y) {
  Add({at_ms, Kind::Move, {}, x, y, 0});
}

void HeadlessHost::Press(int64_t at_ms, int x, int y, uint16_t button) {
  Add({at_ms, Kind::Press, {}, x, y, button});
}

void HeadlessHost::Release(int64_t at_ms, int x, int y, uint16_t button) {
  Add({at_ms, Kind::Release, {}, x, y, button});
}

void HeadlessHost::Click(int64_t at_ms, int x, int y, uint16_t button) {
  Press(at_ms, x, y, button);
  Release(at_ms, x, y, button);
}

void HeadlessHost::FocusLost(int64_t at_ms) {
  Add({at_ms, Kind::FocusLost, {}, 0, 0, 0});
}

void HeadlessHost::CloseRequest(int64_t at_ms) {
  Add({at_ms, Kind::Close, {}, 0, 0, 0});
}

void HeadlessHost::NoScreen(std::string why) {
  no_screen_ = true;
  fail_why_ = std::move(why);
}

void HeadlessHost::FailOpen(std::string why) {
  fail_open_ = true;
  fail_why_ = std::move(why);
}

void HeadlessHost::ConsoleInput(std::string line) { console_input_.push_back(std::move(line)); }

void HeadlessHost::SnapshotAt(int64_t at_ms) {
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

// The screen stands unchanged from now until `until_ms`: requested snapshots before then see it.
void HeadlessHost::TakeSnapshotsBefore(int64_t until_ms) {
  while (!snapshot_times_.empty() && snapshot_times_.front() < until_ms) {
    Capture(snapshot_times_.front());
    snapshot_times_.erase(snapshot_times_.begin());
  }
}

void HeadlessHost::Deliver(const Event& event) {
  switch (event.kind) {
    case Kind::Key:
      Keys().Push(event.key);
      break;
    case Kind::Move:
      Mouse().Move(event.x, event.y);
      break;
    case Kind::Press:
      Mouse().Press(event.button, event.x, event.y);
      break;
    case Kind::Release:
      Mouse().Release(event.button, event.x, event.y);
      break;
    case Kind::FocusLost:
      Mouse().ReleaseAll();
      break;
    case Kind::Close:
      Halt(0);
  }
}

bool HeadlessHost::DeliverUntil(int64_t until_ms) {
  bool delivered = false;
  while (!script_.empty() && script_.front().time_ms <= until_ms) {
    const Event event = script_.front();
    script_.pop_front();
    Deliver(event);
    delivered = true;
  }
  return delivered;
}

void HeadlessHost::Delay(uint16_t ms) {
  delays_.push_back({NowMs(), ms});
  TakeSnapshotsBefore(NowMs() + ms);
  now_us_ += int64_t{ms} * 1000;
  DeliverUntil(NowMs());
}

void HeadlessHost::Pump(bool idle) {
  if (DeliverUntil(NowMs()) || !idle) return;
  if (record_idle_frames_ && FrameGeneration() != last_idle_generation_) {
    last_idle_generation_ = FrameGeneration();
    Capture(NowMs());
  }
  if (script_.empty()) {
    // The game waits for ever from here: every later snapshot sees this screen.
    TakeSnapshotsBefore(INT64_MAX);
    throw ScriptExhausted{NowMs()};
  }
  const int64_t next = std::max(script_.front().time_ms, NowMs());
  TakeSnapshotsBefore(next);
  now_us_ = next * 1000;
  DeliverUntil(next);
}

uint32_t HeadlessHost::TimeOfDaySeed() {
  // Virtual time stands in for the time of day, so a scripted run repeats exactly.
  return static_cast<uint32_t>(now_us_ / 10000) * 2654435761u + 12345u;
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
  ++lines_read_;
  if (!console_input_.empty()) console_input_.pop_front();
}
