// The program in the browser: the game on the web host, recorded as it is played; at its end the
// page says so and offers the recording to save.
#include <cstdio>

#include "game/command_loop.h"
#include "platform/host/host.h"
#include "platform/recording/recording.h"
#include "platform/web/web_glue.h"
#include "platform/web/web_host.h"

int main() {
  WebHost host;
  SetHost(&host);
  char* recording = nullptr;
  std::size_t size = 0;
  std::FILE* file = open_memstream(&recording, &size);
  RecordTo(file);
  const int code = RunGame();
  std::fflush(file);
  corvane_recording_ready(recording, size);
  host.ShowEnd(code);
  return code;
}
