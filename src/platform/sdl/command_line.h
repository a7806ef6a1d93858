// The program's command line, in the desktop's conventions: GNU long options, each also as
// --name=VALUE, any beginning of a name standing for it, and "--" ending the options.
#pragma once

#include <optional>
#include <span>
#include <string>

struct CommandLine {
  enum class Action { Run, Help, Version, Refuse };
  Action action = Action::Run;
  std::string record;  // --record FILE
  std::string play;    // --play FILE
  // What the command line says of the window; unset, the remembered settings hold.
  std::optional<bool> fullscreen;
  std::optional<int> scale;
  bool mute = false;
  bool speak = false;
  std::string error;  // why it was refused
};

// `args` without the program's name.
CommandLine ParseCommandLine(std::span<const char* const> args);

extern const char* const UsageLine;
// What --help prints: the usage line and a line for every option.
std::string HelpText();
// What --version prints.
std::string VersionText();
