// The program: the game on the desktop host, in the window as the player last left it. With
// --record FILE it writes the run down as it is played; with --play FILE it shows such a
// recording in the window.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <span>
#include <string>

#include "game/command_loop.h"
#include "platform/host/host.h"
#include "platform/platform.h"
#include "platform/playback/script_reader.h"
#include "platform/random.h"
#include "platform/recording/recording.h"
#include "platform/sdl/command_line.h"
#include "platform/sdl/sdl_host.h"
#include "platform/sdl/standard_descriptors.h"
#include "platform/sdl/window_settings.h"

namespace {

int Play(SdlHost& host, const std::string& path) {
  ReplayScript script;
  if (std::string error; !ReadScriptFile(path.c_str(), script, error)) {
    std::cerr << "corvane: " << error << "\n";
    return 2;
  }
  ScriptRandom(script.random);
  host.Play(script.timeline);
  return RunGame();
}

int Record(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (file == nullptr) {
    std::cerr << "corvane: cannot write the recording " << path << ": " << std::strerror(errno)
              << "\n";
    return 2;
  }
  RecordTo(file);
  return RunGame();
}

// The remembered settings, with what the command line says over them.
WindowSettings StartingSettings(const std::filesystem::path& file, const CommandLine& line) {
  std::string complaint;
  WindowSettings settings = LoadSettings(file, complaint);
  if (!complaint.empty()) std::cerr << "corvane: " << complaint << "\n";
  if (line.fullscreen) settings.fullscreen = *line.fullscreen;
  if (line.scale) settings.scale = *line.scale;
  if (line.mute) settings.mute = true;
  return settings;
}

int Run(const CommandLine& line) {
  const std::filesystem::path file = SettingsFile(ConfigFolder());
  SdlHost host;
  host.StartWith(StartingSettings(file, line), line.scale.has_value());
  SetHost(&host);
  int code = 0;
  if (!line.record.empty()) {
    code = Record(line.record);
  } else if (!line.play.empty()) {
    code = Play(host, line.play);
  } else {
    code = RunGame();
  }
  std::string why;
  if (host.WindowOpened() && !file.empty() && !SaveSettings(file, host.LeftSettings(), why)) {
    std::cerr << "corvane: the window's settings are not kept: " << why << "\n";
  }
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  OpenStandardDescriptors();
  const CommandLine line =
      ParseCommandLine(std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc - 1)));
  switch (line.action) {
    case CommandLine::Action::Help:
      std::cout << HelpText();
      return 0;
    case CommandLine::Action::Version:
      std::cout << VersionText();
      return 0;
    case CommandLine::Action::Refuse:
      std::cerr << "corvane: " << line.error << "\n" << UsageLine;
      return 2;
    case CommandLine::Action::Run:
      break;
  }
  return Run(line);
}
