#include "platform/host/host.h"

#include <cstdio>
#include <cstdlib>

namespace {

Host* current_host = nullptr;

}  // namespace

void SetHost(Host* host) { current_host = host; }

Host& CurrentHost() {
  if (current_host == nullptr) {
    std::fputs("corvane: no host installed\n", stderr);
    std::abort();
  }
  return *current_host;
}
