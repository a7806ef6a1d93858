#include "platform/host/machine.h"

#include <cstdlib>
#include <optional>

#include "platform/host/host.h"
#include "platform/program_name.h"

namespace {

std::optional<Machine> machine{std::in_place};
Host* current_host = nullptr;

// The tone history is kept for a host that reads it, and for no host at all.
void KeepTonesFor(const Host* host) {
  machine->speaker.KeepHistory(host == nullptr || host->KeepsToneHistory());
}

}  // namespace

Machine* machine_detail::current = &*machine;

void PowerOnMachine() {
  const uint64_t generation = machine->graphics.generation;
  machine.emplace();
  machine->graphics.generation = generation + 1;
  KeepTonesFor(current_host);
}

const MouseDriver& Mouse() { return machine->mouse; }
ToneTimeline& Speaker() { return machine->speaker; }

void SetHost(Host* host) {
  current_host = host;
  KeepTonesFor(host);
}

Host& CurrentHost() {
  if (current_host == nullptr) {
    TellUser("no host installed");
    std::abort();
  }
  return *current_host;
}
