#include <windows.h>

#include <cstdio>

#include "platform/files/utf8_path.h"
#include "platform/program_name.h"
#include "platform/sdl/failure_report.h"

void ReportFailure(std::string_view message) {
  TellUser(message);
  std::fflush(stderr);
  MessageBoxW(nullptr, WideFromUtf8(message).c_str(), L"Corvane",
              MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}
