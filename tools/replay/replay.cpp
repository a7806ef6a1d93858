// corvane-replay SCRIPT OUTDIR: plays a whole game on the headless host from a script and writes
// the screenshots it asks for, every screen the game rested on (with --idle), the tone log and
// what the game told (told.txt: the game clock's ms and the words a voice says, a telling a line).
//
// Script lines ("#" starts a comment; times in virtual milliseconds, with up to three digits of
// a fraction): see docs/recording-format.md. A recording made with corvane --record is one.
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "game/command_loop.h"
#include "platform/headless/headless_host.h"
#include "platform/host/host.h"
#include "platform/playback/script_reader.h"
#include "platform/png/png_image.h"
#include "platform/png/whole_file.h"
#include "platform/random.h"
#include "platform/told.h"

namespace {

bool WriteShots(const HeadlessHost& host, const std::vector<ScriptShot>& shots,
                const std::string& dir, bool idle, std::string& error) {
  for (const ScriptShot& shot : shots) {
    const HeadlessHost::Snapshot* snapshot = host.SnapshotFor(shot.time_ms);
    if (snapshot && !WriteScreenPng(dir + "/" + shot.name, snapshot->pixels, error)) return false;
  }
  if (!idle) return true;
  for (const HeadlessHost::Snapshot& snapshot : host.Snapshots()) {
    const std::string name = dir + "/idle-" + std::to_string(snapshot.time_ms) + ".png";
    if (!WriteScreenPng(name, snapshot.pixels, error)) return false;
  }
  return true;
}

bool WriteTold(const std::string& path, const std::vector<Told>& told, std::string& error) {
  const auto write = [&told](std::FILE* file) {
    for (const Told& telling : told) {
      const long long ms = telling.ms;
      if (std::fprintf(file, "%lld %s\n", ms, SpokenText(telling).c_str()) < 0) return false;
    }
    return std::fflush(file) == 0;
  };
  const std::error_code failed = WriteWholeFile(path, ExistingFile::Replace, write);
  if (failed) error = "cannot write " + path + ": " + failed.message();
  return !failed;
}

bool WriteTones(const std::string& path, std::string& error) {
  const std::error_code failed = WriteWholeFile(path, ExistingFile::Replace, [](std::FILE* file) {
    for (const ToneChange& change : Speaker().History()) {
      const long long ms = change.time_us / 1000, tenths = (change.time_us % 1000) / 100;
      if (std::fprintf(file, "%lld.%lld %u\n", ms, tenths, unsigned{change.hz}) < 0) return false;
    }
    return std::fflush(file) == 0;
  });
  if (failed) error = "cannot write " + path + ": " + failed.message();
  return !failed;
}

// Every output is written whole, or the run fails naming the one that could not be.
bool WriteOutputs(const HeadlessHost& host, const std::vector<ScriptShot>& shots,
                  const std::vector<Told>& told, const std::string& dir, bool idle) {
  std::string error;
  if (WriteShots(host, shots, dir, idle, error) && WriteTones(dir + "/tones.txt", error) &&
      WriteTold(dir + "/told.txt", told, error)) {
    return true;
  }
  std::cerr << "corvane-replay: " << error << "\n";
  return false;
}

constexpr const char* Usage = "usage: corvane-replay [--idle] SCRIPT OUTDIR\n";

// The help or the version; an output that takes nothing fails the program.
int Print(const std::string& text) {
  std::cout << text << std::flush;
  return std::cout ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef SIGXFSZ
  // A file grown to the limit of file sizes fails its write, as on a full disk.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    return Print(std::string(Usage) +
                 "Plays a script or a recording of corvane on the headless host and writes the\n"
                 "screenshots it asks for, and every tone to OUTDIR/tones.txt.\n\n"
                 "  --idle    also every screen the game rested on, as OUTDIR/idle-MS.png\n");
  }
  if (argc == 2 && std::string(argv[1]) == "--version") {
    return Print("corvane-replay " CORVANE_VERSION "\n");
  }
  const bool idle = argc == 4 && std::string(argv[1]) == "--idle";
  if (argc != 3 && !idle) {
    std::cerr << Usage;
    return 2;
  }
  const std::string script_path = argv[argc - 2], dir = argv[argc - 1];
  // Before the run, which may be long: its outputs need their folder.
  if (std::error_code error; !std::filesystem::is_directory(dir, error)) {
    std::cerr << "corvane-replay: the output folder " << dir << " is not there\n";
    return 2;
  }
  ReplayScript script;
  const auto waiting = [](const std::string& what) {
    std::cerr << "corvane-replay: " << what << "\n";
  };
  if (std::string error; !ReadScriptFile(script_path, script, error, waiting)) {
    std::cerr << "corvane-replay: " << error << "\n";
    return 2;
  }
  HeadlessHost host;
  SetHost(&host);
  host.RecordIdleFrames(idle);
  ScriptRandom(script.random);
  for (const ScriptShot& shot : script.shots) host.SnapshotAt(shot.time_ms);
  host.Play(std::move(script.timeline));
  std::vector<Told> told;
  ListenToTold([&told](const Told& telling) { told.push_back(telling); });
  int code = 0;
  try {
    code = RunGame();
    std::cout << "the game ended with exit code " << code << " at " << host.NowMs() << " ms\n";
  } catch (const ScriptExhausted& end) {
    std::cout << "the script ran out at " << end.time_ms << " ms\n";
  }
  ListenToTold(nullptr);
  return WriteOutputs(host, script.shots, told, dir, idle) ? 0 : 1;
}
