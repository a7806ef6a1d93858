// The test host: the game in virtual time, on a PlaybackClock. Delay moves the clock at once; a
// poll that finds nothing jumps it to the next scripted event; when the script is used up and the
// game waits for input, the run ends with ScriptExhausted. It records every delay and screen
// snapshots; it sounds nothing, and the speaker's history keeps every tone.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/host.h"
#include "platform/playback/input_timeline.h"
#include "platform/playback/playback_clock.h"
#include "platform/screen/graphics.h"
#include "platform/speaker/tone_timeline.h"

// Thrown when the game waits for input that the script no longer has.
struct ScriptExhausted {
  int64_t time_ms;
};

class HeadlessHost : public Host {
 public:
  struct DelayRecord {
    int64_t start_ms;
    uint16_t ms;
    bool operator==(const DelayRecord&) const = default;
  };
  struct Snapshot {
    int64_t time_ms;
    Framebuffer pixels;
    bool pointer_visible;
    int pointer_x, pointer_y;
  };

  HeadlessHost();
  ~HeadlessHost() override;

  // The script, in virtual milliseconds. Events at one time are taken in the order given.
  void Key(int64_t at_ms, uint8_t code);        // one plain code ("a", 27, 13, Ctrl+B = 2 ...)
  void Text(int64_t at_ms, std::string_view s);  // one key per character, all at that time
  void Extended(int64_t at_ms, uint8_t scan);   // 0 then scan: F1 is 59, PgDn 81
  void Move(int64_t at_ms, int x, int y);
  void Press(int64_t at_ms, int x, int y, uint16_t button = 1);
  void Release(int64_t at_ms, int x, int y, uint16_t button = 1);
  // Press and release at the same instant.
  void Click(int64_t at_ms, int x, int y, uint16_t button = 1);
  void FocusLost(int64_t at_ms);     // every held button lets go
  void CloseRequest(int64_t at_ms);  // the desktop's close button: the run ends, code 0
  // A whole timeline instead, in microseconds: a recording's inputs, seeds and clock jumps.
  void Play(InputTimeline timeline) { playback_.Timeline() = std::move(timeline); }

  // Start-up conditions.
  void NoScreen(std::string why);  // no screen can be had here at all
  void FailOpen(std::string why);  // there seems to be one, but it does not open
  // DetectGraph finds this adapter (an older card than the VGA, say).
  void DetectAs(int16_t driver, int16_t mode) { adapter_ = {driver, mode}; }
  void ConsoleInput(std::string line);

  // Snapshots of the screen as the player sees it at these times: after everything that happens
  // at that instant, since game code takes no virtual time between its waits.
  void SnapshotAt(int64_t at_ms);
  // Also keep a snapshot each time the game goes idle with a changed screen.
  void RecordIdleFrames(bool on) { record_idle_frames_ = on; }

  // What was recorded.
  int64_t NowMs() const { return playback_.NowUs() / 1000; }
  const std::vector<DelayRecord>& Delays() const { return delays_; }
  const std::vector<Snapshot>& Snapshots() const { return snapshots_; }
  const Snapshot* SnapshotFor(int64_t at_ms) const;
  const std::string& ConsoleOutput() const { return console_output_; }
  // What the user was told about a missing screen, one entry a report.
  const std::vector<std::string>& NoScreenReports() const { return no_screen_reports_; }
  int LinesRead() const { return lines_read_; }
  bool ScreenOpen() const { return screen_open_; }

  // Host.
  int64_t Clock() override;
  // Its tones are the log the tests read.
  bool KeepsToneHistory() const override { return true; }
  void Delay(uint16_t ms) override;
  void Pump(bool idle) override;
  uint32_t TimeOfDaySeed() override;
  bool CanOpenScreen(std::string& why) override;
  ScreenAdapter Adapter() const override { return adapter_; }
  bool OpenScreen(std::string& why) override;
  void CloseScreen() override;
  void ReportNoScreen(std::string_view why) override;
  void ConsoleWrite(std::string_view text) override;
  void ConsoleReadLine() override;

 private:
  void Add(int64_t at_ms, const InputEvent& event) {
    playback_.Timeline().Add(at_ms * 1000, event);
  }
  void TakeSnapshotsBefore(int64_t until_us);
  void Capture(int64_t time_ms);

  PlaybackClock playback_;
  std::vector<int64_t> snapshot_times_;
  std::vector<Snapshot> snapshots_;
  bool record_idle_frames_ = false;
  uint64_t last_idle_generation_ = ~uint64_t{0};
  std::vector<DelayRecord> delays_;
  bool no_screen_ = false, fail_open_ = false;
  std::string fail_why_;
  std::vector<std::string> no_screen_reports_;
  bool screen_open_ = false;
  ScreenAdapter adapter_ = {VGA, VGAHi};
  std::deque<std::string> console_input_;
  std::string console_output_;
  int lines_read_ = 0;
};
