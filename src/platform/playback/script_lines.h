// The text of a replay script or a recording as lines and words, with the limits every file is
// held to: a line of at most MaxScriptLine characters, each line ended by a line feed.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

inline constexpr std::size_t MaxScriptLine = 65536;

// What is wrong with one line; the reader adds the line's number.
struct LineError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A read that failed, with the system's reason.
struct ReadFailure {
  std::string reason;
};

// The words of a line up to its comment: parted by blanks, "#" starts the comment, and a quoted
// character ('a', ' ', '#', ''') is one word whatever the character.
class LineWords {
 public:
  explicit LineWords(std::string_view line) : rest_(line) {}
  std::optional<std::string_view> Take();
  // The next word, or a LineError that the line lacks `what`.
  std::string_view Next(const char* what);

 private:
  std::string_view rest_;
};

// Fills `buffer` with up to `size` bytes of the file: 0 at its end; throws ReadFailure.
using ChunkReader = std::function<std::size_t(char* buffer, std::size_t size)>;

// What is wrong with a script, beginning with the number of its line.
struct ScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Calls `each` with every line (without its line feed) and its number, from 1. A LineError from
// `each`, a line cut short or too long, a NUL byte or a lack of memory is thrown as a ScriptError
// that names the line; a ReadFailure passes through.
void ForEachLine(const ChunkReader& read,
                 const std::function<void(std::string_view line, int number)>& each);
