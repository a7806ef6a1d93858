/*
 * Runs `body` between StartGraphics and CloseGraph; a ProgramExit thrown by any of the three
 * becomes the result.
 */
#include "bench_window.h"

#include "platform/console.h"
#include "platform/screen/graphics.h"
#include "toolkit/graphics_startup.h"

int RunInGameWindow(const std::function<void()>& body) {
  try {
    StartGraphics();
    body();
    CloseGraph();
  } catch (const ProgramExit& exit) {
    return exit.code;
  }
  return 0;
}
