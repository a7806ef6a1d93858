#include "platform/playback/script_reader.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "platform/files/utf8_path.h"
#include "platform/input/mouse_driver.h"
#include "platform/recording/recording.h"

namespace {

// The script as it is read: a recording says so on its first line.
struct Reading {
  ReplayScript script;
  bool recording = false;
};

std::string Quoted(std::string_view word) {
  return "\"" + std::string(word) + "\"";
}

// The whole word must be the number: from_chars takes no leading blank or plus sign, stop != end
// refuses "12x", and a value too big for 64 bits comes back as an error. Both limits are
// themselves allowed.
int64_t Number(std::string_view word, int64_t low, int64_t high, const char* what) {
  int64_t value = 0;
  const char* end = word.data() + word.size();
  const auto [stop, error] = std::from_chars(word.data(), end, value);
  if (error != std::errc() || stop != end || value < low || value > high) {
    throw LineError(std::string("bad ") + what + " " + Quoted(word));
  }
  return value;
}

// Whole milliseconds, or milliseconds and up to three digits of a fraction; no later than
// MaxScriptTimeMs.
int64_t Time(std::string_view word) {
  const std::size_t point = word.find('.');
  if (point == 0) throw LineError("bad time " + Quoted(word));
  const int64_t ms = Number(word.substr(0, point), 0, MaxScriptTimeMs, "time");
  if (point == std::string_view::npos) return ms * 1000;
  std::string fraction(word.substr(point + 1));
  if (fraction.empty() || fraction.size() > 3 || fraction[0] == '-' || fraction[0] == '+' ||
      ms == MaxScriptTimeMs) {
    throw LineError("bad time " + Quoted(word));
  }
  fraction.resize(3, '0');
  return ms * 1000 + Number(fraction, 0, 999, "time");
}

// A quoted character stands for its own byte, so 'A' and 65 give the same code. The cast keeps
// bytes above 127 positive where char is signed.
uint8_t Code(std::string_view word) {
  if (word.size() == 3 && word.front() == '\'' && word.back() == '\'') {
    return static_cast<uint8_t>(word[1]);
  }
  return static_cast<uint8_t>(Number(word, 0, 255, "key code"));
}

int Coordinate(LineWords& in) {
  return static_cast<int>(Number(in.Next("a position"), -100000, 100000, "position"));
}

// The button word after a position, as the driver's button word has it: the left one when there
// is none.
uint16_t Button(LineWords& in) {
  const std::optional<std::string_view> word = in.Take();
  if (!word) return LeftButton;
  // Compared as text, so "01" is no button although its value is 1.
  for (const uint16_t button : ButtonsInOrder) {
    if (*word == std::to_string(button)) return button;
  }
  throw LineError("the button is 1 (left), 2 (right) or 4 (middle), not " + Quoted(*word));
}

void ReadPointer(InputTimeline& timeline, int64_t at, std::string_view verb, LineWords& in) {
  using Kind = InputEvent::Kind;
  // Two declarators, not two arguments of one call: this way x is sure to be read before y.
  const int x = Coordinate(in), y = Coordinate(in);
  if (verb == "move") {
    timeline.Add(at, {Kind::Move, {}, x, y});
    return;
  }
  const uint16_t button = Button(in);
  // A click passes both tests and becomes a press and then a release at the same time and place.
  if (verb != "release") timeline.Add(at, {Kind::Press, {}, x, y, button});
  if (verb != "press") timeline.Add(at, {Kind::Release, {}, x, y, button});
}

// A screenshot's name is a file of its own in the output folder: a picture, with no folder in it.
std::string ShotName(std::string_view name) {
  // The colon is refused too, since on Windows it can name a drive. A leading dot rules out hidden
  // files and a bare ".png".
  const bool plain = name.find_first_of("/\\:") == std::string_view::npos &&
                     !name.starts_with('.') && name.size() > 4 && name.ends_with(".png");
  if (!plain) throw LineError("a shot is named NAME.png, with no folder: not " + Quoted(name));
  return std::string(name);
}

void ReadShot(Reading& reading, int64_t at, LineWords& in) {
  if (reading.recording) throw LineError("a recording takes no screenshots (\"shot\")");
  std::string name = ShotName(in.Next("a file name"));
  for (const ScriptShot& shot : reading.script.shots) {
    if (shot.name == name) throw LineError("a second shot named " + Quoted(name));
  }
  reading.script.shots.push_back({at / 1000, std::move(name)});
}

void ReadEvent(Reading& reading, int64_t at, std::string_view verb, LineWords& in) {
  using Kind = InputEvent::Kind;
  InputTimeline& timeline = reading.script.timeline;
  if (verb == "key" || verb == "ext") {
    const auto kind = verb == "key" ? KeyCodes::Kind::Plain : KeyCodes::Kind::Extended;
    timeline.Add(at, {Kind::Key, {kind, Code(in.Next("a key code"))}});
  } else if (verb == "text") {
    // Every byte of the word is a plain key of its own, all at the same time and in the order
    // written. Quotes are not taken off here: text 'a' gives three keys.
    for (const char c : in.Next("a word")) {
      timeline.Add(at, {Kind::Key, {KeyCodes::Kind::Plain, static_cast<uint8_t>(c)}});
    }
  } else if (verb == "move" || verb == "press" || verb == "release" || verb == "click") {
    ReadPointer(timeline, at, verb, in);
  } else if (verb == "focuslost" || verb == "close") {
    timeline.Add(at, {verb == "close" ? Kind::Close : Kind::FocusLost});
  } else if (verb == "seed") {
    // The seed is stored without the line's time, so seeds are told apart by their order in the
    // script alone.
    timeline.AddSeed(static_cast<uint32_t>(Number(in.Next("a seed"), 0, UINT32_MAX, "seed")));
  } else if (verb == "clock") {
    timeline.AddClockJump(at, Time(in.Next("a time")));
  } else if (verb == "jump") {
    const int64_t to = Time(in.Next("a time"));
    const auto count = static_cast<int>(Number(in.Next("a reading"), 0, INT32_MAX, "reading"));
    // The last number is the count that NoteClockReading writes: how many readings the clock gave
    // at the old time before it jumped.
    timeline.AddReadingJump(at, to, count);
  } else if (verb == "shot") {
    ReadShot(reading, at, in);
  } else {
    throw LineError("cannot read " + Quoted(verb));
  }
}

void ReadHeader(LineWords& in) {
  const int64_t format = Number(in.Next("a format"), 0, INT32_MAX, "format");
  if (format != RecordingFormat) {
    throw LineError("a recording in format " + std::to_string(format) +
                    "; this version of the game reads format " + std::to_string(RecordingFormat) +
                    " only");
  }
  if (in.Next("the game's name") != "corvane") throw LineError("not a recording of this game");
  // The version must be there but may be any word; the format number decides whether the recording
  // can be read.
  in.Next("the game's version");
}

void ReadLine(Reading& reading, std::string_view line, int number) {
  LineWords in(line);
  const std::optional<std::string_view> first = in.Take();
  if (!first) return;
  if (*first == "recording") {
    if (number != 1) throw LineError("\"recording\" belongs on the first line");
    ReadHeader(in);
    reading.recording = true;
  } else if (*first == "random") {
    while (const std::optional<std::string_view> word = in.Take()) {
      reading.script.random.push_back(static_cast<uint16_t>(Number(*word, 0, UINT16_MAX, "value")));
    }
  } else if (*first == "at") {
    const int64_t at = Time(in.Next("a time"));
    ReadEvent(reading, at, in.Next("an event"), in);
  } else {
    throw LineError("a line begins with \"random\" or \"at\"");
  }
  if (const std::optional<std::string_view> extra = in.Take()) {
    throw LineError("unexpected " + Quoted(*extra));
  }
}

ReplayScript ReadFrom(const ChunkReader& read) {
  Reading reading;
  ForEachLine(read, [&reading](std::string_view line, int number) {
    ReadLine(reading, line, number);
  });
  // The script is a member of a local, so without std::move it would be copied.
  return std::move(reading.script);
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

ReplayScript ReadScript(std::istream& in) {
  return ReadFrom([&in](char* buffer, std::size_t size) {
    in.read(buffer, static_cast<std::streamsize>(size));
    // A short last read sets eofbit and failbit, which is no failure here. The read after it gets
    // 0 bytes, and that ends the loop in ForEachLine.
    if (in.bad()) throw ReadFailure{"the stream failed"};
    return static_cast<std::size_t>(in.gcount());
  });
}

bool ReadScriptFile(const std::string& path, ReplayScript& script, std::string& error,
                    const std::function<void(const std::string& what)>& waiting) {
  const std::filesystem::path file_path = PathFromUtf8(path);
  std::error_code ignored;
  if (waiting && std::filesystem::is_fifo(file_path, ignored)) {
    waiting("waiting for a program to write to the pipe " + path);
  }
  const std::unique_ptr<std::FILE, FileCloser> file(OpenFile(file_path, "rb"));
  if (!file) {
    error = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  try {
    script = ReadFrom([&file](char* buffer, std::size_t size) {
      const std::size_t got = std::fread(buffer, 1, size, file.get());
      if (got == 0 && std::ferror(file.get())) throw ReadFailure{std::strerror(errno)};
      return got;
    });
  } catch (const ScriptError& e) {
    error = path + ": " + e.what();
    return false;
  } catch (const ReadFailure& failure) {
    error = "cannot read " + path + ": " + failure.reason;
    return false;
  }
  return true;
}
