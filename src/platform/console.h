// The console services: the key queue with DOS key codes, the speaker, timed waits, random numbers,
// the text console and the program's end.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/random.h"  // Random and Randomize

bool KeyPressed();
uint8_t ReadKey();
uint8_t UpCase(uint8_t ch);
void Delay(uint16_t ms);
void Sound(uint16_t hz);
void NoSound();

// Text console, used before graphics is open.
void ConsoleWrite(std::string_view text);
void ConsoleWriteLine(std::string_view text);
void ConsoleReadLine();

// Ends the run: unwinds to the entry, which returns `code` as the exit code.
struct ProgramExit {
  int code;
};
[[noreturn]] void Halt(int code);
