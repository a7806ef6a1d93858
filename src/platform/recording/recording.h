// A recording: the run as it is played, written as it goes in the replay script's format (see
// docs/recording-format.md). Inputs are stamped with the game clock at which the game got them
// back from the host, the seeds Randomize took are kept, and so is every jump of the clock that
// the game's own delays do not explain. Each line is flushed as it is written, so a run ended by
// the close button, a signal or a fault leaves a whole file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/input/input_event.h"

inline constexpr int RecordingFormat = 1;

// The first line of every recording: the format and the game's version.
std::string RecordingHeader();
// Times in the script: whole milliseconds, with microseconds after a point when there are any.
std::string FormatScriptTime(int64_t us);

// Told of the first write that failed: the error number, and how many bytes of the file are
// whole lines, which is where the file should end.
using RecordingFailure = std::function<void(int error, int64_t whole_bytes)>;

// From now on the run is written to `file`, which stays open until the program ends; nullptr
// stops the recording. A write that fails ends the recording, after telling `failed`; the run
// goes on.
void RecordTo(std::FILE* file, RecordingFailure failed = {});
bool Recording();
// False once a write of the recording failed.
bool RecordingWhole();

// Every reading of the game clock (ReadClock) comes here, so that a recording keeps each jump a
// real host's clock makes when it catches up with real time (as a "jump" line: the how-manieth
// reading at which time, and where it found the clock). `may_move` when the clock may have moved
// on by itself since the last reading.
void NoteClockReading(int64_t now_us, bool may_move);
// A Delay moved the clock on to this.
void ExpectClock(int64_t us);

// The platform's hooks.
void RecordInput(const InputEvent& event);  // waits for its stamp
void RecordTaken(int64_t now_us);           // the inputs since the last stamp reach the game now
void RecordSeed(int64_t now_us, uint32_t seed);
void RecordClockJump(int64_t at_us, int64_t to_us);

// The recorder's state, which the machine holds ("platform/host/machine.h").
struct Recorder {
  std::FILE* file = nullptr;
  RecordingFailure failed;
  std::vector<InputEvent> pending;
  int64_t written = 0;  // bytes of whole lines so far
  bool whole = true;
  // What the platform last read of the clock, how many times, and where it should stand now.
  int64_t last_us = 0;
  int reads = 0;
  int64_t expected_us = 0;
};
