// The program in the browser: the game on the web host, recorded as it is played into the page's
// keeping; at its end the page says so and offers the recording to save.
#include <cstdint>

#include "game/command_loop.h"
#include "platform/host/host.h"
#include "platform/recording/recording.h"
#include "platform/web/page_recording.h"
#include "platform/web/web_glue.h"
#include "platform/web/web_host.h"

int main() {
  WebHost host;
  SetHost(&host);
  std::FILE* file = OpenPageRecording();
  RecordTo(file, [](int, int64_t whole_bytes) {
    corvane_recording_stopped(static_cast<double>(whole_bytes));
  });
  const int code = RunGame();
  OfferPageRecording(file);
  host.ShowEnd(code);
  return code;
}
