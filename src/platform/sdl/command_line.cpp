#include "platform/sdl/command_line.h"

#include <charconv>
#include <string_view>

const char* const UsageLine =
    "usage: corvane [--fullscreen | --window] [--scale N] [--mute] [--speak] "
    "[--record FILE | --play FILE]";

namespace {

// The scale the command line may ask for; no desktop has room for more.
constexpr int LargestScale = 64;

enum class Name { Help, Version, Fullscreen, Window, Scale, Mute, Speak, Record, Play };

struct Option {
  std::string_view name;
  Name what;
  bool takes_value;
  std::string_view help;
};

constexpr Option Options[] = {
    {"fullscreen", Name::Fullscreen, false, "start in full screen"},
    {"window", Name::Window, false, "start in a window"},
    {"scale", Name::Scale, true, "the window at N times 640 x 480"},
    {"mute", Name::Mute, false, "start with the sound off"},
    {"speak", Name::Speak, false, "say what the screen shows, through the system's voice"},
    {"record", Name::Record, true, "write the run to FILE as it is played"},
    {"play", Name::Play, true, "show the recording in FILE"},
    {"help", Name::Help, false, "print this help and exit"},
    {"version", Name::Version, false, "print the version and exit"},
};

// The option whose name is `name`, or the one option whose name begins with it; a beginning that
// several names share is said in `error`.
const Option* FindOption(std::string_view name, std::string& error) {
  const Option* found = nullptr;
  int matches = 0;
  std::string candidates;
  for (const Option& option : Options) {
    if (option.name == name) return &option;
    if (name.empty() || !option.name.starts_with(name)) continue;
    found = &option;
    ++matches;
    candidates += " '--" + std::string(option.name) + "'";
  }
  if (matches == 1) return found;
  if (matches > 1) {
    error = "option '--" + std::string(name) + "' is ambiguous; possibilities:" + candidates;
  }
  return nullptr;
}

// The end check refuses trailing text, and from_chars itself fails on an empty text, a leading
// space or plus sign, or overflow: "3" gives 3, while "", "3x" and "65" give nothing.
std::optional<int> ScaleOf(std::string_view text) {
  int scale = 0;
  const auto [end, failed] = std::from_chars(text.data(), text.data() + text.size(), scale);
  if (failed != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (scale < 1 || scale > LargestScale) return std::nullopt;
  return scale;
}

bool Apply(const Option& option, std::string_view value, CommandLine& line) {
  switch (option.what) {
    case Name::Help:
      line.action = CommandLine::Action::Help;
      return true;
    case Name::Version:
      line.action = CommandLine::Action::Version;
      return true;
    case Name::Fullscreen:
    case Name::Window:
      line.fullscreen = option.what == Name::Fullscreen;
      return true;
    case Name::Mute:
      line.mute = true;
      return true;
    case Name::Speak:
      line.speak = true;
      return true;
    case Name::Scale:
      line.scale = ScaleOf(value);
      if (!line.scale) line.error = "--scale wants a whole number from 1 to 64, not '" +
                                    std::string(value) + "'";
      return line.scale.has_value();
    case Name::Record:
    case Name::Play:
      (option.what == Name::Record ? line.record : line.play) = value;
      if (value.empty()) line.error = "--" + std::string(option.name) + " wants a file name";
      return !value.empty();
  }
  return false;
}

// One argument at `args[at]`, with its value after it where the option takes one; moves `at` on.
bool TakeArgument(std::span<const char* const> args, std::size_t& at, CommandLine& line) {
  const std::string_view arg = args[at++];
  if (arg == "-h") return Apply(*FindOption("help", line.error), {}, line);
  if (!arg.starts_with("--")) {
    line.error = arg.starts_with('-') ? "unrecognized option '" + std::string(arg) + "'"
                                      : "unexpected argument '" + std::string(arg) + "'";
    return false;
  }
  const std::size_t equals = arg.find('=');
  const Option* option = FindOption(arg.substr(2, equals - 2), line.error);
  if (option == nullptr) {
    if (line.error.empty()) line.error = "unrecognized option '" + std::string(arg) + "'";
    return false;
  }
  if (!option->takes_value) {
    if (equals != std::string_view::npos) {
      line.error = "option '--" + std::string(option->name) + "' takes no value";
      return false;
    }
    return Apply(*option, {}, line);
  }
  if (equals != std::string_view::npos) return Apply(*option, arg.substr(equals + 1), line);
  if (at == args.size()) {
    line.error = "option '--" + std::string(option->name) + "' wants a value";
    return false;
  }
  return Apply(*option, args[at++], line);
}

}  // namespace

CommandLine ParseCommandLine(std::span<const char* const> args) {
  CommandLine line;
  std::size_t at = 0;
  // Help or version ends the walk, so the arguments after it are not looked at.
  while (at < args.size() && line.action == CommandLine::Action::Run) {
    if (std::string_view(args[at]) == "--") {
      if (++at < args.size()) line.error = "unexpected argument '" + std::string(args[at]) + "'";
      break;
    }
    if (!TakeArgument(args, at, line)) break;
  }
  // Checked after the loop so that the two may come in either order, and only without an earlier
  // error, so that the first message stands.
  if (line.error.empty() && !line.record.empty() && !line.play.empty()) {
    line.error = "--record and --play cannot go together";
  }
  if (!line.error.empty()) line.action = CommandLine::Action::Refuse;
  return line;
}

std::string HelpText() {
  std::string text = UsageLine;
  text += "\nA slot machine from the days of DOS.\n\n";
  for (const Option& option : Options) {
    std::string name = "  --" + std::string(option.name) + (option.takes_value ? " " : "");
    if (option.takes_value) name += option.what == Name::Scale ? "N" : "FILE";
    name.resize(20, ' ');
    text += name + std::string(option.help) + "\n";
  }
  text += "\nThe window's mode, scale, sound and speech are remembered from the last run;\n"
          "the options above win over them. Ctrl+M turns the sound off and on,\n"
          "Ctrl+T the speech.\n";
  return text;
}

std::string VersionText() {
  return "corvane " CORVANE_VERSION "\n";
}
