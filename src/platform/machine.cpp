#include "platform/host/machine.h"

#include <cstdlib>
#include <optional>

#include "platform/host/host.h"
#include "platform/program_name.h"

constinit Machine* machine_detail::current = nullptr;

namespace {

Host* current_host = nullptr;

// The machine's one place: a power-on makes the new machine where the old one was, so that what
// holds a part of it (a host's clock holds the speaker) holds the new part.
std::optional<Machine>& Slot() {
  static std::optional<Machine> slot;
  return slot;
}

// The tone history is kept for a host that reads it, and for no host at all.
void KeepTonesFor(const Host* host) {
  CurrentMachine().speaker.KeepHistory(host == nullptr || host->KeepsToneHistory());
}

}  // namespace

Machine& machine_detail::FirstMachine() {
  current = &Slot().emplace();
  KeepTonesFor(current_host);
  return *current;
}

void PowerOnMachine() {
  const uint64_t generation = CurrentMachine().graphics.generation;
  machine_detail::current = &Slot().emplace();
  machine_detail::current->graphics.generation = generation + 1;
  KeepTonesFor(current_host);
}

const MouseDriver& Mouse() { return CurrentMachine().mouse; }
ToneTimeline& Speaker() { return CurrentMachine().speaker; }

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
