// The program: the game on the desktop host, in the window as the player last left it. With
// --record FILE it writes the run down as it is played; with --play FILE it shows such a
// recording in the window.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <new>
#include <span>
#include <string>
#include <utility>

#include "game/command_loop.h"
#include "platform/host/host.h"
#include "platform/playback/script_reader.h"
#include "platform/program_name.h"
#include "platform/random.h"
#include "platform/recording/recording.h"
#include "platform/sdl/command_line.h"
#include "platform/sdl/failure_report.h"
#include "platform/sdl/recording_file.h"
#include "platform/sdl/sdl_host.h"
#include "platform/sdl/standard_descriptors.h"
#include "platform/sdl/window_settings.h"

namespace {

// The game ran and ended, but its recording is not whole.
constexpr int RecordingCutCode = 3;

void Say(const std::string& what) {
  TellUser(what);
}

// The help or the version on the standard output; one that takes nothing (a full disk, a closed
// pipe) fails the program.
int Print(const std::string& text) {
  errno = 0;
  std::cout << text << std::flush;
  if (std::cout) return 0;
  ReportFailure(std::string("cannot write to the standard output: ") +
                (errno != 0 ? std::strerror(errno) : "the write failed"));
  return 1;
}

// The recording to show or the file to record into, had before the host starts: a pipe waited
// on is then the only thing waited for, and a signal meanwhile ends the program at once.
bool OpenFiles(const CommandLine& line, ReplayScript& script, RecordingFile& recording) {
  std::string error;
  if (!line.play.empty() && !ReadScriptFile(line.play, script, error, Say)) {
    ReportFailure(error);
    return false;
  }
  if (!line.record.empty() && !recording.Open(line.record, error)) {
    ReportFailure(error);
    return false;
  }
  return true;
}

int Record(const SdlHost& host, RecordingFile& recording) {
  RecordTo(recording.File(),
           [&recording](int error, int64_t whole) { recording.Failed(error, whole); });
  const int code = RunGame();
  const bool whole = RecordingWhole();
  RecordTo(nullptr);
  if (!host.WindowOpened()) recording.Discard();
  return whole ? code : RecordingCutCode;
}

// The remembered settings, with what the command line says over them.
WindowSettings StartingSettings(const std::filesystem::path& file, const CommandLine& line) {
  if (file.empty()) TellUser("no settings folder is known; the window's settings are not kept");
  std::string complaint;
  WindowSettings settings = LoadSettings(file, complaint);
  if (!complaint.empty()) TellUser(complaint);
  if (line.fullscreen) settings.fullscreen = *line.fullscreen;
  if (line.scale) settings.scale = *line.scale;
  if (line.mute) settings.mute = true;
  if (line.speak) settings.speak = true;
  return settings;
}

int Run(const CommandLine& line) {
  ReplayScript script;
  RecordingFile recording;
  if (!OpenFiles(line, script, recording)) return 2;
  const std::filesystem::path file = SettingsFile(ConfigFolder());
  SdlHost host;
  host.StartWith(StartingSettings(file, line), line.scale.has_value());
  host.KeepSettingsIn(file);
  SetHost(&host);
  int code = 0;
  if (!line.record.empty()) {
    code = Record(host, recording);
  } else if (!line.play.empty()) {
    ScriptRandom(script.random);
    host.Play(std::move(script.timeline));
    code = RunGame();
  } else {
    code = RunGame();
  }
  host.KeepSettings();
  return code;
}

}  // namespace

// On Windows SDL's WinMain calls this with the arguments of the UTF-16 command line, each in
// UTF-8 (CommandLineToArgvW), whatever the code page: paths open by their UTF-16 names
// (platform/files).
int main(int argc, char** argv) {
  OpenStandardDescriptors();
  const CommandLine line =
      ParseCommandLine(std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc - 1)));
  switch (line.action) {
    case CommandLine::Action::Help:
      return Print(HelpText());
    case CommandLine::Action::Version:
      return Print(VersionText());
    case CommandLine::Action::Refuse:
      ReportFailure(line.error + "\n" + UsageLine);
      return 2;
    case CommandLine::Action::Run:
      break;
  }
  try {
    return Run(line);
  } catch (const std::bad_alloc&) {
    ReportFailure("memory ran out");
    return 1;
  }
}
