// Reads a replay script, or a recording (a script that starts with its "recording" line), into a
// timeline of inputs. See docs/recording-format.md.
#pragma once

#include <cstdint>
#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/playback/input_timeline.h"

struct ScriptShot {
  int64_t time_ms;
  std::string name;
};

struct ReplayScript {
  InputTimeline timeline;
  std::vector<uint16_t> random;  // what Random returns first
  std::vector<ScriptShot> shots;
};

// What is wrong with a script, beginning with the number of its line.
struct ScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

ReplayScript ReadScript(std::istream& in);
// The script in the file at `path`. False when it cannot be had, with why in `error`, which names
// the file: "run.txt: line 3: the line is cut short".
bool ReadScriptFile(const std::string& path, ReplayScript& script, std::string& error);
