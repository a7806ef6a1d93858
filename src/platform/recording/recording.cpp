#include "platform/recording/recording.h"

#include <cerrno>
#include <vector>

#include "platform/host/machine.h"

namespace {

Recorder& State() { return CurrentMachine().recorder; }

// Writes lines, each with its line feed, and flushes them. The first failure ends the recording.
void Write(const std::string& lines) {
  Recorder& recorder = State();
  if (recorder.file == nullptr) return;
  // Cleared so that a failure that sets no errno is reported as EIO and not as some older error.
  errno = 0;
  if (std::fwrite(lines.data(), 1, lines.size(), recorder.file) == lines.size() &&
      std::fflush(recorder.file) == 0) {
    // Counted after the flush, so on a failure `written` is the length of the file up to its last
    // whole line; part of a line may follow it.
    recorder.written += static_cast<int64_t>(lines.size());
    return;
  }
  const int error = errno != 0 ? errno : EIO;
  // Let go before the callback runs, so Recording() is already false there and later writes do
  // nothing.
  recorder.file = nullptr;
  recorder.pending.clear();
  recorder.whole = false;
  if (recorder.failed) recorder.failed(error, recorder.written);
}

std::string At(int64_t us) {
  return "at " + FormatScriptTime(us) + " ";
}

std::string Point(const InputEvent& event) {
  return std::to_string(event.x) + " " + std::to_string(event.y);
}

// One input as a script line's words after "at T".
std::string FormatInput(const InputEvent& event) {
  switch (event.kind) {
    case InputEvent::Kind::Key:
      return (event.key.kind == KeyCodes::Kind::Extended ? "ext " : "key ") +
             std::to_string(event.key.code);
    case InputEvent::Kind::Move:
      return "move " + Point(event);
    case InputEvent::Kind::Press:
      return "press " + Point(event) + " " + std::to_string(event.button);
    case InputEvent::Kind::Release:
      return "release " + Point(event) + " " + std::to_string(event.button);
    case InputEvent::Kind::FocusLost:
      return "focuslost";
    case InputEvent::Kind::Close:
      return "close";
  }
  return "";
}

}  // namespace

std::string RecordingHeader() {
  return "recording " + std::to_string(RecordingFormat) + " corvane " CORVANE_VERSION;
}

std::string FormatScriptTime(int64_t us) {
  char text[32];
  // 1500 microseconds give "1.500" and 2000 give "2"; Time in the script reader turns both back
  // into the same number.
  const long long ms = us / 1000, rest = us % 1000;
  if (rest == 0) {
    std::snprintf(text, sizeof text, "%lld", ms);
  } else {
    std::snprintf(text, sizeof text, "%lld.%03lld", ms, rest);
  }
  return text;
}

void RecordTo(std::FILE* file, RecordingFailure failed) {
  Recorder fresh;  // a run's clock starts at 0
  fresh.file = file;
  fresh.failed = std::move(failed);
  State() = std::move(fresh);
  Write(RecordingHeader() + "\n");
}

bool Recording() {
  return State().file != nullptr;
}

bool RecordingWhole() {
  return State().whole;
}

void NoteClockReading(int64_t now, bool may_move) {
  Recorder& r = State();
  const int reading = r.expected_us == r.last_us ? r.reads : 0;
  if (now != r.expected_us && !may_move && Recording()) {
    Write(At(r.expected_us) + "jump " + FormatScriptTime(now) + " " + std::to_string(reading) +
          "\n");
  }
  r.reads = now == r.expected_us ? reading + 1 : 1;
  r.last_us = r.expected_us = now;
}

void ExpectClock(int64_t us) {
  State().expected_us = us;
}

void RecordInput(const InputEvent& event) {
  if (Recording()) State().pending.push_back(event);
}

void RecordTaken(int64_t now_us) {
  Recorder& recorder = State();
  if (recorder.pending.empty()) return;
  std::string lines;
  // All waiting inputs get the time at which they were taken, not when they came, and keep their
  // order.
  for (const InputEvent& event : recorder.pending) lines += At(now_us) + FormatInput(event) + "\n";
  recorder.pending.clear();
  Write(lines);
}

void RecordSeed(int64_t now_us, uint32_t seed) {
  if (Recording()) Write(At(now_us) + "seed " + std::to_string(seed) + "\n");
}

void RecordClockJump(int64_t at_us, int64_t to_us) {
  if (Recording()) Write(At(at_us) + "clock " + FormatScriptTime(to_us) + "\n");
}
