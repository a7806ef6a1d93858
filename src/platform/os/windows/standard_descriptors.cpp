#include "platform/os/standard_descriptors.h"

#include <io.h>
#include <windows.h>

#include <cstdio>

// A GUI program has no console of its own: started from one, it takes that console for the
// standard streams it was not given (so its messages show there, and Ctrl+C or closing the
// console reaches it); started from Explorer, the streams it lacks are the null device.
void OpenStandardDescriptors() {
  const bool console = AttachConsole(ATTACH_PARENT_PROCESS) != 0;
  const struct {
    DWORD handle;
    std::FILE* stream;
    const char* console_name;
    const char* mode;
  } streams[] = {{STD_INPUT_HANDLE, stdin, "CONIN$", "r"},
                 {STD_OUTPUT_HANDLE, stdout, "CONOUT$", "w"},
                 {STD_ERROR_HANDLE, stderr, "CONOUT$", "w"}};
  for (const auto& s : streams) {
    const HANDLE given = GetStdHandle(s.handle);
    if (given != nullptr && given != INVALID_HANDLE_VALUE && _fileno(s.stream) >= 0) continue;
    if (std::freopen(console ? s.console_name : "NUL", s.mode, s.stream) != nullptr) {
      SetStdHandle(s.handle, reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(s.stream))));
    }
  }
}
