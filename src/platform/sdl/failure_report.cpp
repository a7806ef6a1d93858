#include "platform/sdl/failure_report.h"

#include <cstdio>

void ReportFailure(std::string_view message) {
  std::fprintf(stderr, "corvane: %.*s\n", static_cast<int>(message.size()), message.data());
}
