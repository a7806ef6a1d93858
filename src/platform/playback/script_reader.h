// Reads a replay script, or a recording (a script that starts with its "recording" line), into a
// timeline of inputs. See docs/recording-format.md.
#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <string>
#include <vector>

#include "platform/playback/input_timeline.h"
#include "platform/playback/script_lines.h"

// The latest time a script may name, in milliseconds (about 31 years): far enough from the clock's
// limit that no delay after it can overflow.
inline constexpr int64_t MaxScriptTimeMs = 1'000'000'000'000;

struct ScriptShot {
  int64_t time_ms;
  std::string name;
};

struct ReplayScript {
  InputTimeline timeline;
  std::vector<uint16_t> random;  // what Random returns first
  std::vector<ScriptShot> shots;
};

// Throws ScriptError.
ReplayScript ReadScript(std::istream& in);
// The script in the file at `path`. False when it cannot be had, with why in `error`, which names
// the file: "run.txt: line 3: the line is cut short". A pipe is waited on for its writer, and
// `waiting` hears of it first.
bool ReadScriptFile(const std::string& path, ReplayScript& script, std::string& error,
                    const std::function<void(const std::string& what)>& waiting = {});
