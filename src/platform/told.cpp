#include "platform/told.h"

#include <utility>

#include "platform/host/host.h"
#include "platform/host/machine.h"

namespace {

ToldState& State() { return CurrentMachine().told; }

}  // namespace

void ListenToTold(ToldListener listener) {
  State().listener = std::move(listener);
  State().pending = {};
}

void Tell(std::string_view line, Telling kind) {
  ToldState& s = State();
  if (!s.listener) return;
  if (s.pending.lines.empty()) s.pending.ms = s.clock_us / 1000;
  s.pending.lines.emplace_back(line);
  if (kind == Telling::News) s.pending.passing = false;
}

void HandOnTold() {
  ToldState& s = State();
  if (s.pending.lines.empty()) return;
  const Told told = std::exchange(s.pending, {});
  s.listener(told);
}

void NoteToldClock(int64_t now_us) { State().clock_us = now_us; }

std::string SpokenText(const Told& told) {
  std::string text;
  for (const std::string& line : told.lines) {
    if (!text.empty()) text += ' ';
    text += line;
    const char last = line.empty() ? '.' : line.back();
    if (last != '.' && last != '?' && last != '!') text += '.';
  }
  return text;
}
