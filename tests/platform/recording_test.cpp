// Recordings: a run recorded on the headless host and replayed from its own file repeats itself
// input for input, frame for frame and tone for tone; the clock jumps of a host that fell behind
// are kept; damaged files are refused with the line that is wrong.
#include "platform/recording/recording.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "game/command_loop.h"
#include "platform/playback/script_reader.h"
#include "support/headless_test.h"

namespace {

using Kind = InputEvent::Kind;

InputEvent KeyInput(uint8_t code) {
  return {Kind::Key, {KeyCodes::Kind::Plain, code}};
}

// A run kept in memory as it is recorded.
class MemoryRecording {
 public:
  MemoryRecording() : file_(open_memstream(&text_, &size_)) { RecordTo(file_); }
  ~MemoryRecording() {
    RecordTo(nullptr);
    std::fclose(file_);
    std::free(text_);
  }
  std::string Text() {
    std::fflush(file_);
    return std::string(text_, size_);
  }

 private:
  char* text_ = nullptr;
  std::size_t size_ = 0;
  std::FILE* file_;
};

struct PlayedOut {
  std::string recording;
  std::vector<HeadlessHost::Snapshot> frames;
  std::vector<ToneChange> tones;
  std::vector<HeadlessHost::DelayRecord> delays;
  int exit_code;
};

class RecordingTest : public HeadlessTest {
 protected:
  // Plays `timeline` from power-on while recording it.
  PlayedOut Record(InputTimeline timeline) {
    PowerOn();
    HeadlessHost player;
    SetHost(&player);
    player.RecordIdleFrames(true);
    player.Play(std::move(timeline));
    MemoryRecording recording;
    int code = -1;
    RunUntilScriptEnds([&code] { code = RunGame(); });
    SetHost(&host);
    return {recording.Text(), player.Snapshots(), Speaker().History(), player.Delays(), code};
  }
  PlayedOut Replay(const std::string& recording) {
    std::istringstream in(recording);
    return Record(ReadScript(in).timeline);
  }
};

// Keys, clicks and a right click at odd microseconds, two pulls (each seeds the generator), the
// quit dialog by its close box, and the window closed from the dialog.
InputTimeline PlayedRun() {
  InputTimeline run;
  const std::vector<std::pair<int64_t, InputEvent>> inputs = {
      {1000'321, KeyInput(13)},
      {2900'007, {Kind::Move, {}, 320, 240}},
      {3500'500, {Kind::Press, {}, 320, 240, LeftButton}},
      {3500'900, {Kind::Release, {}, 320, 240, LeftButton}},
      {5000'001, KeyInput('1')},
      {5000'001, KeyInput(' ')},
      {9000'250, {Kind::Press, {}, 300, 300, RightButton}},
      {9000'750, {Kind::Release, {}, 300, 300, RightButton}},
      {14000'000, KeyInput('2')},
      {14500'000, KeyInput(' ')},
      {27000'000, {Kind::Press, {}, 610, 18, LeftButton}},
      {27000'040, {Kind::FocusLost}},
      {29000'000, {Kind::Move, {}, 100, 100}},
      {30000'000, {Kind::Close}},
  };
  for (const auto& [at, event] : inputs) run.Add(at, event);
  return run;
}

void ExpectSameRun(const PlayedOut& replayed, const PlayedOut& original) {
  EXPECT_EQ(replayed.recording, original.recording);
  EXPECT_EQ(replayed.exit_code, original.exit_code);
  EXPECT_EQ(replayed.delays, original.delays);
  ASSERT_EQ(replayed.tones.size(), original.tones.size());
  for (std::size_t i = 0; i < original.tones.size(); ++i) {
    EXPECT_EQ(replayed.tones[i].time_us, original.tones[i].time_us) << "tone " << i;
    EXPECT_EQ(replayed.tones[i].hz, original.tones[i].hz) << "tone " << i;
  }
  ASSERT_EQ(replayed.frames.size(), original.frames.size());
  for (std::size_t i = 0; i < original.frames.size(); ++i) {
    EXPECT_EQ(replayed.frames[i].time_ms, original.frames[i].time_ms) << "frame " << i;
    EXPECT_TRUE(replayed.frames[i].pixels == original.frames[i].pixels) << "frame " << i;
  }
}

int CountLines(const std::string& text, const std::string& words) {
  int count = 0;
  for (std::size_t at = text.find(words); at != std::string::npos; at = text.find(words, at + 1)) {
    ++count;
  }
  return count;
}

TEST_F(RecordingTest, ARecordedRunReplaysFromItsFileInputForInputFrameForFrame) {
  const PlayedOut original = Record(PlayedRun());
  ASSERT_EQ(original.exit_code, 0);  // the close at the end
  EXPECT_EQ(original.recording.substr(0, original.recording.find('\n')), RecordingHeader());
  EXPECT_EQ(CountLines(original.recording, " seed "), 2);
  EXPECT_EQ(CountLines(original.recording, "\nat "), 14 + 2);
  EXPECT_NE(original.recording.find("at 1000.321 key 13\n"), std::string::npos);
  ExpectSameRun(Replay(original.recording), original);
}

// A host that fell behind real time catches its clock up: as a wait starts (a "clock" line), or
// at any reading of the clock (a "jump" line, here the reading that starts the wait, after the
// one that took the key).
TEST_F(RecordingTest, AHostThatFellBehindKeepsItsClockJumpsInTheRecording) {
  const PlayedOut on_time = Record(PlayedRun());
  // The second pull's button pause, begun 250 ms late as on a busy desktop.
  const auto pull =
      std::find_if(on_time.delays.begin(), on_time.delays.end(),
                   [](const HeadlessHost::DelayRecord& d) { return d.start_ms == 14500; });
  ASSERT_NE(pull, on_time.delays.end());
  const int64_t start_us = pull->start_ms * 1000, late_us = start_us + 250'000;
  const std::string late = FormatScriptTime(late_us);
  const std::vector<std::pair<bool, std::string>> cases = {{true, " clock " + late + "\n"},
                                                           {false, " jump " + late + " 1\n"}};
  for (const auto& [at_wait, line] : cases) {
    SCOPED_TRACE(line);
    InputTimeline run = PlayedRun();
    if (at_wait) {
      run.AddClockJump(start_us, late_us);
    } else {
      run.AddReadingJump(start_us, late_us, 1);
    }
    const PlayedOut behind = Record(std::move(run));
    EXPECT_NE(behind.recording.find("at " + FormatScriptTime(start_us) + line), std::string::npos)
        << behind.recording;
    const auto moved = std::find(behind.delays.begin(), behind.delays.end(),
                                 HeadlessHost::DelayRecord{late_us / 1000, pull->ms});
    EXPECT_NE(moved, behind.delays.end());
    ExpectSameRun(Replay(behind.recording), behind);
  }
}

TEST(ScriptTime, WholeMillisecondsOrAFractionOfThreeDigits) {
  const std::vector<std::pair<int64_t, std::string>> cases = {
      {0, "0"}, {1000, "1"}, {1001, "1.001"}, {1500, "1.500"}, {2008807, "2008.807"}};
  for (const auto& [us, text] : cases) {
    EXPECT_EQ(FormatScriptTime(us), text);
    std::istringstream in("at " + text + " key 1\n");
    InputTimeline timeline = ReadScript(in).timeline;
    EXPECT_EQ(timeline.NextUs(), us) << text;
  }
}

// Every key can be written as a quoted character, the comment's and the word parting's too; the
// lines of a hand-written script come in time order, those of one time in their own order.
TEST_F(RecordingTest, QuotedKeysAndLinesOutOfTimeOrder) {
  std::istringstream in(
      "at 30 key '#'  # the comment starts after the quote\n"
      "at 10 key ' '\nat 20 key '''\nat 10 key 'b'\nat 5 text a#bc\n");
  InputTimeline timeline = ReadScript(in).timeline;
  EXPECT_EQ(timeline.NextUs(), 5000);
  timeline.DeliverUntil(30000);
  std::string keys;
  while (!Keys().Empty()) keys += static_cast<char>(Keys().Pop());
  EXPECT_EQ(keys, "a b'#");
}

// A long run's values are more than one line holds: each random line adds to those before.
TEST(ScriptReader, TakesTheRandomValuesOfEveryRandomLineInTurn) {
  std::string text = "random 1 2\n# a comment between\nrandom 3\n";
  std::string long_line = "random";
  while (long_line.size() < MaxScriptLine - 8) long_line += " 65535";
  text += long_line + "\n" + long_line + "\nrandom 4\n";
  std::istringstream in(text);
  const ReplayScript script = ReadScript(in);
  const std::size_t per_line = (long_line.size() - 6) / 6;
  ASSERT_EQ(script.random.size(), 4 + 2 * per_line);
  EXPECT_EQ(std::vector<uint16_t>(script.random.begin(), script.random.begin() + 4),
            (std::vector<uint16_t>{1, 2, 3, 65535}));
  EXPECT_EQ(script.random.back(), 4);
}

TEST(ScriptReader, RefusesADamagedCutOrForeignFileNamingTheLine) {
  const std::string header = RecordingHeader() + "\n";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"recording 2 corvane 9.0.0\nat 5 key 1\n",
       "line 1: a recording in format 2; this version of the game reads format 1 only"},
      {"recording 1 tetris 1.0\n", "line 1: not a recording of this game"},
      {header + "at 10 key 32\nat 20 ke", "line 3: the line is cut short"},
      {"\x89PNG\r\n\x1a\n", "line 1: a line begins with \"random\" or \"at\""},
      {header + std::string("at 5 key 1\0\n", 12), "line 2: not a text file"},
      {header + "at 5 key 300\n", "line 2: bad key code \"300\""},
      {header + "at 5.1234 key 1\n", "line 2: bad time \"5.1234\""},
      {header + "at -5 key 1\n", "line 2: bad time \"-5\""},
      {header + "at .5 key 1\n", "line 2: bad time \".5\""},
      {header + "at 5 move 10\n", "line 2: the line lacks a position"},
      {header + "at 5 press 10 10 3\n",
       "line 2: the button is 1 (left), 2 (right) or 4 (middle), not \"3\""},
      {header + "at 5 key 1 2\n", "line 2: unexpected \"2\""},
      {header + "at 5 seed 99999999999\n", "line 2: bad seed \"99999999999\""},
      {header + "at 5 leap\n", "line 2: cannot read \"leap\""},
      {header + "at 5 jump 7\n", "line 2: the line lacks a reading"},
      {"at 5 key 1\n" + header, "line 2: \"recording\" belongs on the first line"},
      // A shared recording writes no files; a script's pictures stay in the output folder.
      {header + "at 5 shot a.png\n", "line 2: a recording takes no screenshots (\"shot\")"},
      {"at 5 shot ../victim/notes.png\n",
       "line 1: a shot is named NAME.png, with no folder: not \"../victim/notes.png\""},
      {"at 5 shot notes.txt\n", "line 1: a shot is named NAME.png, with no folder: not \"notes.txt\""},
      {"at 5 shot .png\n", "line 1: a shot is named NAME.png, with no folder: not \".png\""},
      {"at 5 shot a.png\nat 9 shot a.png\n", "line 2: a second shot named \"a.png\""},
      // Times no later delay can carry past the clock's range.
      {header + "at 9200000000000000 key 1\n", "line 2: bad time \"9200000000000000\""},
      {header + "at 1000000000000.001 key 1\n", "line 2: bad time \"1000000000000.001\""},
      {header + "at 5 clock 1000000000001\n", "line 2: bad time \"1000000000001\""},
      {header + "at 5 jump 1000000000001 0\n", "line 2: bad time \"1000000000001\""},
      {header + "at 5 text " + std::string(MaxScriptLine, 'a') + "\n",
       "line 2: a line longer than 65536 characters"},
      {std::string(100000, '\0'), "line 1: a line longer than 65536 characters"},
  };
  for (const auto& [text, message] : cases) {
    std::istringstream in(text);
    try {
      ReadScript(in);
      ADD_FAILURE() << "accepted: " << text;
    } catch (const ScriptError& e) {
      EXPECT_EQ(std::string(e.what()), message) << text;
    }
  }
}

}  // namespace
