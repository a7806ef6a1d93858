#include "platform/sdl/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "support/case_names.h"

namespace {

using Action = CommandLine::Action;

struct LineCase {
  const char* name;
  std::vector<const char*> args;
  Action action;
  std::optional<bool> fullscreen = std::nullopt;
  std::optional<int> scale = std::nullopt;
  bool mute = false;
  const char* record = "";
  const char* play = "";
  const char* error = "";
  bool speak = false;
};

const LineCase LineCases[] = {
    {"nothing", {}, Action::Run},
    {"help", {"--help"}, Action::Help},
    {"short help", {"-h"}, Action::Help},
    {"help wins over what follows", {"--help", "--bogus"}, Action::Help},
    {"version", {"--version"}, Action::Version},
    {"an abbreviation", {"--vers"}, Action::Version},
    {"full screen", {"--fullscreen"}, Action::Run, true},
    {"the last of full screen and window wins", {"--fullscreen", "--window"}, Action::Run, false},
    {"scale as two words", {"--scale", "3"}, Action::Run, std::nullopt, 3},
    {"scale with an equals sign", {"--scale=2", "--mute"}, Action::Run, std::nullopt, 2, true},
    {"scale abbreviated", {"--sc", "1"}, Action::Run, std::nullopt, 1},
    {"speak", {"--speak", "--mute"}, Action::Run, {}, {}, true, "", "", "", true},
    {"speak abbreviated", {"--sp"}, Action::Run, {}, {}, false, "", "", "", true},
    {"a beginning of two names", {"--s", "2"}, Action::Refuse, {}, {}, false, "", "",
     "option '--s' is ambiguous; possibilities: '--scale' '--speak'"},
    {"record", {"--record", "run.txt"}, Action::Run, {}, {}, false, "run.txt"},
    {"play with an equals sign", {"--play=a b.txt"}, Action::Run, {}, {}, false, "", "a b.txt"},
    {"a file named like an option", {"--record", "--mute"}, Action::Run, {}, {}, false, "--mute"},
    {"the end of the options", {"--mute", "--"}, Action::Run, {}, {}, true},
    {"unknown", {"--bogus"}, Action::Refuse, {}, {}, false, "", "", "unrecognized option '--bogus'"},
    {"longer than a name", {"--mutes"}, Action::Refuse, {}, {}, false, "", "", "'--mutes'"},
    {"no name", {"--=2"}, Action::Refuse, {}, {}, false, "", "", "unrecognized option '--=2'"},
    {"a short option", {"-f"}, Action::Refuse, {}, {}, false, "", "", "unrecognized option '-f'"},
    {"an argument", {"run.txt"}, Action::Refuse, {}, {}, false, "", "", "unexpected argument"},
    {"an argument after --", {"--", "x"}, Action::Refuse, {}, {}, false, "", "", "unexpected"},
    {"a value where none goes", {"--mute=yes"}, Action::Refuse, {}, {}, false, "", "", "no value"},
    {"record without its file", {"--record"}, Action::Refuse, {}, {}, false, "", "", "wants a"},
    {"record with an empty file", {"--record="}, Action::Refuse, {}, {}, false, "", "", "file"},
    {"record and play", {"--record", "a", "--play", "b"}, Action::Refuse, {}, {}, false, "a", "b",
     "cannot go together"},
    {"scale 0", {"--scale", "0"}, Action::Refuse, {}, {}, false, "", "", "whole number"},
    {"scale negative", {"--scale=-2"}, Action::Refuse, {}, {}, false, "", "", "whole number"},
    {"scale with a unit", {"--scale", "2x"}, Action::Refuse, {}, {}, false, "", "", "not '2x'"},
    {"scale past 64", {"--scale", "65"}, Action::Refuse, {}, {}, false, "", "", "whole number"},
    {"scale without its number", {"--scale"}, Action::Refuse, {}, {}, false, "", "", "wants a"},
};

class CommandLineCases : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommandLineCases, GiveTheirActionAndSettingsOrSayWhatIsWrong) {
  const LineCase& c = GetParam();
  const CommandLine line = ParseCommandLine(c.args);
  EXPECT_EQ(line.action, c.action);
  if (c.action == Action::Refuse) {
    EXPECT_NE(line.error.find(c.error), std::string::npos) << line.error;
    return;
  }
  EXPECT_EQ(line.error, "");
  EXPECT_EQ(line.fullscreen, c.fullscreen);
  EXPECT_EQ(line.scale, c.scale);
  EXPECT_EQ(line.mute, c.mute);
  EXPECT_EQ(line.speak, c.speak);
  EXPECT_EQ(line.record, c.record);
  EXPECT_EQ(line.play, c.play);
}

INSTANTIATE_TEST_SUITE_P(CommandLine, CommandLineCases, ::testing::ValuesIn(LineCases), ByName);

TEST(CommandLine, HelpNamesEveryOptionUnderTheUsageLine) {
  const std::string help = HelpText();
  EXPECT_TRUE(help.starts_with(UsageLine));
  for (const char* option : {"--fullscreen", "--window", "--scale N", "--mute", "--speak", "--record FILE",
                             "--play FILE", "--help", "--version"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
  EXPECT_EQ(VersionText(), "corvane " CORVANE_VERSION "\n");
}

}  // namespace
