// corvane-fuzz [--seed N] [--events N] [--events-per-run N]: plays whole runs under random input
// on the headless host and checks the game's invariants throughout; prints what the runs covered
// and how fast they went, and the first broken invariant with the seed that replays it.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_campaign.h"

namespace {

bool ReadOptions(int argc, char** argv, CampaignOptions& options) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    char* end = nullptr;
    const unsigned long long value = std::strtoull(argv[i + 1], &end, 0);
    if (*end != '\0') return false;
    if (name == "--seed") {
      options.seed = value;
    } else if (name == "--events") {
      options.events = value;
    } else if (name == "--events-per-run" && value > 0 && value <= 1000000) {
      options.events_per_run = static_cast<int>(value);
    } else {
      return false;
    }
  }
  return argc % 2 == 1;
}

}  // namespace

int main(int argc, char** argv) {
  CampaignOptions options;
  if (!ReadOptions(argc, argv, options)) {
    std::fputs("usage: corvane-fuzz [--seed N] [--events N] [--events-per-run N]\n", stderr);
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  const CampaignReport report = RunCampaign(options);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%s%.2f s wall, %.0f events per second\n", Summary(report).c_str(), seconds,
              static_cast<double>(report.events) / seconds);
  if (!report.failure.empty()) {
    std::printf("FAULT: %s\n", report.failure.c_str());
    return 1;
  }
  return 0;
}
