// Key-to-ReadKey latency on the desktop host: ReadKey waits in the game's window as an idle game
// waits, and each key it returns is printed with the monotonic time it returned at, in
// nanoseconds ("code time"). bench/desktop_figures.py sends the keys through XTest and takes the
// difference. Esc ends the run.
#include <cstdint>
#include <cstdio>

#include "bench_window.h"
#include "monotonic_ns.h"
#include "platform/console.h"
#include "platform/sdl/sdl_host.h"

namespace {

constexpr uint8_t Esc = 27;

void EchoKeys() {
  for (uint8_t code = 0; code != Esc;) {
    code = ReadKey();
    const long long arrived = MonotonicNs();
    std::printf("%u %lld\n", code, arrived);
    std::fflush(stdout);
  }
}

}  // namespace

int main() {
  SdlHost host;
  SetHost(&host);
  return RunInGameWindow(EchoKeys);
}
