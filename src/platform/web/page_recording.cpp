#include "platform/web/page_recording.h"

#include <emscripten.h>
#include <sys/types.h>
#include <unistd.h>

#include "platform/web/web_glue.h"

namespace {

ssize_t WriteToPage(void*, const char* data, size_t size) {
  return corvane_recording_write(data, size) != 0 ? static_cast<ssize_t>(size) : -1;
}

}  // namespace

std::FILE* OpenPageRecording() {
  corvane_recording_open();
  return fopencookie(nullptr, "w", {nullptr, &WriteToPage, nullptr, nullptr});
}

void OfferPageRecording(std::FILE* file) {
  if (file != nullptr) std::fflush(file);
  corvane_recording_ready();
}

// The top of the game's heap, which can only rise: how much of its fixed memory the run has
// needed so far (the page reads it to show a long session's footprint).
extern "C" EMSCRIPTEN_KEEPALIVE unsigned corvane_heap_top() {
  return static_cast<unsigned>(reinterpret_cast<uintptr_t>(sbrk(0)));
}
