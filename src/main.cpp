// The program: the game on the desktop host. With --record FILE it writes the run down as it is
// played; with --play FILE it shows such a recording in the window.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>

#include "game/command_loop.h"
#include "platform/host/host.h"
#include "platform/platform.h"
#include "platform/playback/script_reader.h"
#include "platform/random.h"
#include "platform/recording/recording.h"
#include "platform/sdl/sdl_host.h"
#include "platform/sdl/standard_descriptors.h"

namespace {

constexpr const char* Usage = "usage: corvane [--record FILE | --play FILE]\n";

int Play(SdlHost& host, const char* path) {
  ReplayScript script;
  if (std::string error; !ReadScriptFile(path, script, error)) {
    std::cerr << "corvane: " << error << "\n";
    return 2;
  }
  ScriptRandom(script.random);
  host.Play(script.timeline);
  return RunGame();
}

int Record(const char* path) {
  std::FILE* file = std::fopen(path, "w");
  if (file == nullptr) {
    std::cerr << "corvane: cannot write the recording " << path << ": " << std::strerror(errno)
              << "\n";
    return 2;
  }
  RecordTo(file);
  return RunGame();
}

}  // namespace

int main(int argc, char** argv) {
  OpenStandardDescriptors();
  const std::string_view flag = argc > 1 ? argv[1] : "";
  if (argc == 2 && (flag == "--help" || flag == "-h")) {
    std::cout << Usage;
    return 0;
  }
  if (argc != 1 && !(argc == 3 && (flag == "--record" || flag == "--play"))) {
    std::cerr << Usage;
    return 2;
  }
  SdlHost host;
  SetHost(&host);
  if (flag == "--record") return Record(argv[2]);
  if (flag == "--play") return Play(host, argv[2]);
  return RunGame();
}
