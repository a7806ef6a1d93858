/*
 * Keeps a non-owning pointer to the current host; asking for it before SetHost aborts with a
 * message.
 */
#include "platform/host/host.h"

#include <cstdlib>

#include "platform/host/program_name.h"

namespace {

Host* current_host = nullptr;

}  // namespace

void SetHost(Host* host) { current_host = host; }

Host& CurrentHost() {
  if (current_host == nullptr) {
    TellUser("no host installed");
    std::abort();
  }
  return *current_host;
}
