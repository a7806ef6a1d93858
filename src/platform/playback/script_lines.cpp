/*
 * Cuts a stream of chunks into lines, and a line into words. ForEachLine gathers a line from as
 * many chunks as it spans, hands it to the callback and turns a LineError from either side into a
 * ScriptError with the line's number. LineWords holds a view into that line, so its words must not
 * be kept past the callback.
 */
#include "platform/playback/script_lines.h"

#include <new>
#include <vector>

namespace {

// The blanks that part words, as the C locale has them: a line from Windows keeps its CR.
bool Blank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

bool QuotedCharacterAt(std::string_view text) {
  return text.size() >= 3 && text[0] == '\'' && text[2] == '\'';
}

}  // namespace

std::optional<std::string_view> LineWords::Take() {
  std::size_t start = 0;
  while (start < rest_.size() && Blank(rest_[start])) ++start;
  rest_.remove_prefix(start);
  if (rest_.empty() || rest_.front() == '#') return std::nullopt;
  // Starting past the closing quote keeps a blank or # between the quotes from ending the word.
  // The scan still goes on from there, so 'a'b is one word of four characters.
  std::size_t end = QuotedCharacterAt(rest_) ? 3 : 0;
  while (end < rest_.size() && !Blank(rest_[end]) && rest_[end] != '#') ++end;
  const std::string_view word = rest_.substr(0, end);
  rest_.remove_prefix(end);
  return word;
}

std::string_view LineWords::Next(const char* what) {
  const std::optional<std::string_view> word = Take();
  if (!word) throw LineError(std::string("the line lacks ") + what);
  return *word;
}

void ForEachLine(const ChunkReader& read,
                 const std::function<void(std::string_view line, int number)>& each) {
  int number = 1;
  try {
    std::vector<char> chunk(64 * 1024);
    std::string line;
    for (std::size_t got; (got = read(chunk.data(), chunk.size())) > 0;) {
      for (std::string_view rest(chunk.data(), got); !rest.empty();) {
        const std::size_t end = rest.find('\n');
        const std::string_view piece = rest.substr(0, end);
        // Checked before the append, so a file without line feeds cannot grow the line past the
        // limit.
        if (line.size() + piece.size() > MaxScriptLine) {
          throw LineError("a line longer than " + std::to_string(MaxScriptLine) + " characters");
        }
        line.append(piece);
        // The line goes on in the next chunk, so what was gathered stays in it.
        if (end == std::string_view::npos) break;
        if (line.find('\0') != std::string::npos) throw LineError("not a text file");
        each(line, number);
        line.clear();
        ++number;
        rest.remove_prefix(end + 1);
      }
    }
    // The recorder ends every line: one without its end was cut short.
    if (!line.empty()) throw LineError("the line is cut short");
  } catch (const LineError& e) {
    throw ScriptError("line " + std::to_string(number) + ": " + e.what());
  } catch (const std::bad_alloc&) {
    throw ScriptError("line " + std::to_string(number) + ": not enough memory to hold the file");
  }
}
