#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/program_name.h"
#include "platform/os/failure_report.h"

namespace {

std::wstring Wide(std::string_view text) {
  const int size = static_cast<int>(text.size());
  std::wstring wide(static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, text.data(), size,
                                                                  nullptr, 0)),
                    L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), static_cast<int>(wide.size()));
  return wide;
}

}  // namespace

void ReportFailure(std::string_view message) {
  TellUser(message);
  std::fflush(stderr);
  MessageBoxW(nullptr, Wide(message).c_str(), L"Corvane", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}
