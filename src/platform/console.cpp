#include "platform/console.h"

#include "platform/host/host.h"
#include "platform/host/machine.h"
#include "platform/platform.h"
#include "platform/recording/recording.h"

bool KeyPressed() {
  if (Keys().Empty()) PollInput();
  return !Keys().Empty();
}

uint8_t ReadKey() {
  while (Keys().Empty()) PollInput();
  NoteActivity();
  return Keys().Pop();
}

uint8_t UpCase(uint8_t ch) {
  return (ch >= 'a' && ch <= 'z') ? static_cast<uint8_t>(ch - 'a' + 'A') : ch;
}

void Delay(uint16_t ms) {
  NoteActivity();
  const int64_t start = ReadClock(), wait = int64_t{ms} * 1000;
  CurrentHost().Delay(ms);
  ExpectClock(start + wait);
  // A host that fell behind real time starts the wait later than the clock stood.
  const int64_t end = ReadClock(true);
  if (end != start + wait) RecordClockJump(start, end - wait);
  RecordTaken(end);
  // Nobody polled the mouse meanwhile: a click made and ended inside the wait is gone.
  CurrentMachine().mouse.Settle();
}

void Sound(uint16_t hz) {
  NoteActivity();
  CurrentMachine().speaker.Set(ReadClock(), hz);
}

void NoSound() { Sound(0); }

void ConsoleWrite(std::string_view text) { CurrentHost().ConsoleWrite(text); }

void ConsoleWriteLine(std::string_view text) {
  CurrentHost().ConsoleWrite(text);
  CurrentHost().ConsoleWrite("\n");
}

void ConsoleReadLine() { CurrentHost().ConsoleReadLine(); }

void Halt(int code) { throw ProgramExit{code}; }
