#include "platform/playback/script_reader.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "platform/input/mouse_driver.h"
#include "platform/recording/recording.h"

namespace {

struct LineError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string Quoted(const std::string& word) {
  return "\"" + word + "\"";
}

std::string Next(std::istringstream& in, const char* what) {
  std::string word;
  if (!(in >> word)) throw LineError(std::string("the line lacks ") + what);
  return word;
}

int64_t Number(const std::string& word, int64_t low, int64_t high, const char* what) {
  int64_t value = 0;
  const char* end = word.data() + word.size();
  const auto [stop, error] = std::from_chars(word.data(), end, value);
  if (error != std::errc() || stop != end || value < low || value > high) {
    throw LineError(std::string("bad ") + what + " " + Quoted(word));
  }
  return value;
}

// Whole milliseconds, or milliseconds and up to three digits of a fraction.
int64_t Time(const std::string& word) {
  const std::size_t point = word.find('.');
  const int64_t ms = Number(word.substr(0, point), 0, INT64_MAX / 1000 - 1, "time");
  if (point == std::string::npos) return ms * 1000;
  std::string fraction = word.substr(point + 1);
  if (fraction.empty() || fraction.size() > 3 || fraction[0] == '-' || fraction[0] == '+') {
    throw LineError("bad time " + Quoted(word));
  }
  fraction.resize(3, '0');
  return ms * 1000 + Number(fraction, 0, 999, "time");
}

uint8_t Code(const std::string& word) {
  if (word.size() == 3 && word.front() == '\'' && word.back() == '\'') {
    return static_cast<uint8_t>(word[1]);
  }
  return static_cast<uint8_t>(Number(word, 0, 255, "key code"));
}

int Coordinate(std::istringstream& in) {
  return static_cast<int>(Number(Next(in, "a position"), -100000, 100000, "position"));
}

// The button word after a position, as the driver's button word has it: the left one when there
// is none.
uint16_t Button(std::istringstream& in) {
  std::string word;
  if (!(in >> word)) return LeftButton;
  if (word == "1") return LeftButton;
  if (word == "2") return RightButton;
  if (word == "4") return MiddleButton;
  throw LineError("the button is 1 (left), 2 (right) or 4 (middle), not " + Quoted(word));
}

void ReadEvent(ReplayScript& script, int64_t at, const std::string& verb, std::istringstream& in) {
  using Kind = InputEvent::Kind;
  InputTimeline& timeline = script.timeline;
  if (verb == "key" || verb == "ext") {
    const auto kind = verb == "key" ? KeyCodes::Kind::Plain : KeyCodes::Kind::Extended;
    timeline.Add(at, {Kind::Key, {kind, Code(Next(in, "a key code"))}});
  } else if (verb == "text") {
    for (const char c : Next(in, "a word")) {
      timeline.Add(at, {Kind::Key, {KeyCodes::Kind::Plain, static_cast<uint8_t>(c)}});
    }
  } else if (verb == "move" || verb == "press" || verb == "release" || verb == "click") {
    const int x = Coordinate(in), y = Coordinate(in);
    if (verb == "move") {
      timeline.Add(at, {Kind::Move, {}, x, y});
      return;
    }
    const uint16_t button = Button(in);
    if (verb != "release") timeline.Add(at, {Kind::Press, {}, x, y, button});
    if (verb != "press") timeline.Add(at, {Kind::Release, {}, x, y, button});
  } else if (verb == "focuslost" || verb == "close") {
    timeline.Add(at, {verb == "close" ? Kind::Close : Kind::FocusLost});
  } else if (verb == "seed") {
    timeline.AddSeed(static_cast<uint32_t>(Number(Next(in, "a seed"), 0, UINT32_MAX, "seed")));
  } else if (verb == "clock") {
    timeline.AddClockJump(at, Time(Next(in, "a time")));
  } else if (verb == "jump") {
    const int64_t to = Time(Next(in, "a time"));
    const auto reading = static_cast<int>(Number(Next(in, "a reading"), 0, INT32_MAX, "reading"));
    timeline.AddReadingJump(at, to, reading);
  } else if (verb == "shot") {
    script.shots.push_back({at / 1000, Next(in, "a file name")});
  } else {
    throw LineError("cannot read " + Quoted(verb));
  }
}

void ReadHeader(std::istringstream& in) {
  const int64_t format = Number(Next(in, "a format"), 0, INT32_MAX, "format");
  if (format != RecordingFormat) {
    throw LineError("a recording in format " + std::to_string(format) +
                    "; this version of the game reads format " + std::to_string(RecordingFormat) +
                    " only");
  }
  if (Next(in, "the game's name") != "corvane") throw LineError("not a recording of this game");
  Next(in, "the game's version");
}

void ReadLine(ReplayScript& script, std::istringstream& in, int number) {
  std::string first;
  if (!(in >> first)) return;
  if (first == "recording") {
    if (number != 1) throw LineError("\"recording\" belongs on the first line");
    ReadHeader(in);
  } else if (first == "random") {
    script.random.clear();
    for (std::string word; in >> word;) {
      script.random.push_back(static_cast<uint16_t>(Number(word, 0, UINT16_MAX, "value")));
    }
  } else if (first == "at") {
    const int64_t at = Time(Next(in, "a time"));
    ReadEvent(script, at, Next(in, "an event"), in);
  } else {
    throw LineError("a line begins with \"random\" or \"at\"");
  }
  if (std::string extra; in >> extra) throw LineError("unexpected " + Quoted(extra));
}

}  // namespace

ReplayScript ReadScript(std::istream& in) {
  ReplayScript script;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    try {
      // The recorder ends every line: one without its end was cut short.
      if (in.eof() && !line.empty()) throw LineError("the line is cut short");
      if (line.find('\0') != std::string::npos) throw LineError("not a text file");
      std::istringstream words(line.substr(0, line.find('#')));
      ReadLine(script, words, number);
    } catch (const LineError& e) {
      throw ScriptError("line " + std::to_string(number) + ": " + e.what());
    }
  }
  return script;
}

bool ReadScriptFile(const std::string& path, ReplayScript& script, std::string& error) {
  std::ifstream file(path);
  if (!file) {
    error = "cannot read " + path;
    return false;
  }
  try {
    script = ReadScript(file);
  } catch (const ScriptError& e) {
    error = path + ": " + e.what();
    return false;
  }
  return true;
}
