#include "platform/sdl/window_settings.h"

#include <unistd.h>
#ifndef _WIN32
#include <pwd.h>
#endif

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "platform/sdl/small_file.h"
#include "platform/files/utf8_path.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view Header = "# corvane window settings 1";

// Ours is under 100 bytes; one written by hand with comments may be longer.
constexpr std::size_t LargestFile = 4096;
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view Blanks = " \t\r";

#ifndef _WIN32
std::string_view Environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string_view() : std::string_view(value);
}
#endif

bool TakeLine(std::string_view& text, std::string_view& line) {
  if (text.empty()) return false;
  const std::size_t end = text.find('\n');
  line = text.substr(0, end);
  text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  return true;
}

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(Blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

std::optional<bool> YesOrNo(std::string_view value) {
  if (value == "yes") return true;
  if (value == "no") return false;
  return std::nullopt;
}

bool IsOurs(std::string_view name) {
  return name == "fullscreen" || name == "scale" || name == "mute" || name == "speak";
}

// A setting of ours into `settings`; false for a value that is not one of its.
bool TakeSetting(std::string_view name, std::string_view value, WindowSettings& settings) {
  if (name == "scale") {
    int scale = 0;
    const auto [end, failed] = std::from_chars(value.data(), value.data() + value.size(), scale);
    if (failed != std::errc() || end != value.data() + value.size() || scale < 0 || scale > 64) {
      return false;
    }
    settings.scale = scale;
    return true;
  }
  const std::optional<bool> flag = YesOrNo(value);
  if (!flag) return false;
  if (name == "fullscreen") settings.fullscreen = *flag;
  if (name == "mute") settings.mute = *flag;
  if (name == "speak") settings.speak = *flag;
  return true;
}

// Where a write to `file` lands: the file a link (or a chain of them) ends at.
fs::path ThroughLinks(const fs::path& file, std::error_code& error) {
  fs::path target = file;
  for (int hops = 0; fs::symlink_status(target, error).type() == fs::file_type::symlink; ++hops) {
    if (hops == 40) {
      error = std::make_error_code(std::errc::too_many_symbolic_link_levels);
      return {};
    }
    const fs::path next = fs::read_symlink(target, error);
    if (error) return {};
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  error.clear();  // the last one may not be there yet
  return target;
}

// Why the file behind `file`, as `status` finds it, is not to be replaced; empty when it may be.
std::string Untouchable(const fs::path& file, const fs::file_status& status) {
  switch (status.type()) {
    case fs::file_type::not_found:
    case fs::file_type::none:
      return {};
    case fs::file_type::regular:
      if ((status.permissions() & fs::perms::owner_write) == fs::perms::none) {
        return file.string() + " is read-only; it is left as it is";
      }
      return {};
    case fs::file_type::directory:
      return file.string() + " is a folder";
    default:
      return file.string() + " is not a regular file";
  }
}

// Writes `text` into a new file `temporary`; on failure says why and leaves nothing behind.
bool WriteNew(const fs::path& temporary, const std::string& text, std::string& reason) {
  errno = 0;
  std::FILE* out = OpenFile(temporary, "wb");
  if (out == nullptr) {
    reason = std::strerror(errno);
    return false;
  }
  const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  const int write_error = errno;
  const bool closed = std::fclose(out) == 0;
  if (written && closed) return true;
  const int error = !written ? write_error : errno;
  reason = error != 0 ? std::strerror(error) : "the write failed";
  std::error_code ignored;
  fs::remove(temporary, ignored);
  return false;
}

}  // namespace

fs::path ConfigFolder(std::string_view home, std::string_view config_home) {
  // Relative paths are ignored, as the XDG base directories ask of XDG_CONFIG_HOME: they would
  // mean wherever the game happened to be started.
  if (fs::path(config_home).is_absolute()) return fs::path(config_home);
  if (fs::path(home).is_absolute()) return fs::path(home) / ".config";
  return {};
}

#ifndef _WIN32  // Windows: windows_known_folders.cpp
fs::path PlayersHome() {
  const fs::path home(Environment("HOME"));
  if (home.is_absolute()) return home;
  const passwd* user = getpwuid(getuid());
  if (user != nullptr && user->pw_dir != nullptr && fs::path(user->pw_dir).is_absolute()) {
    return fs::path(user->pw_dir);
  }
  return {};
}

fs::path ConfigFolder() {
  return ConfigFolder(PlayersHome().string(), Environment("XDG_CONFIG_HOME"));
}
#endif

fs::path SettingsFile(const fs::path& config_folder) {
  if (config_folder.empty()) return {};
  return config_folder / "corvane" / "window.conf";
}

std::string FormatSettings(const WindowSettings& settings) {
  std::string text(Header);
  text += "\nfullscreen ";
  text += settings.fullscreen ? "yes" : "no";
  text += "\nscale " + std::to_string(settings.scale) + "\nmute ";
  text += settings.mute ? "yes" : "no";
  text += "\nspeak ";
  text += settings.speak ? "yes" : "no";
  return text + "\n";
}

std::optional<WindowSettings> ParseSettings(std::string_view text, int* bad_line) {
  if (text.starts_with(ByteOrderMark)) text.remove_prefix(ByteOrderMark.size());
  WindowSettings settings;
  bool ours = false, others = false;
  int number = 0;
  if (bad_line != nullptr) *bad_line = 0;
  for (std::string_view line; TakeLine(text, line);) {
    ++number;
    line = Trimmed(line);
    if (line.empty() || line.starts_with('#')) continue;
    const std::size_t space = line.find_first_of(Blanks);
    const std::string_view name = line.substr(0, space);
    const std::string_view value =
        space == std::string_view::npos ? std::string_view() : Trimmed(line.substr(space));
    if (!IsOurs(name)) {
      others = true;  // another version's, or another program's
      continue;
    }
    ours = true;
    if (!TakeSetting(name, value, settings) && bad_line != nullptr && *bad_line == 0) {
      *bad_line = number;
    }
  }
  if (others && !ours) return std::nullopt;
  return settings;
}

WindowSettings LoadSettings(const fs::path& file, std::string& complaint) {
  if (file.empty()) return {};
  std::string why;
  const std::optional<std::string> text = ReadSmallFile(file, LargestFile, why);
  if (!text) {
    if (!why.empty()) complaint = why + "; the window's settings start afresh";
    return {};
  }
  int bad_line = 0;
  const std::optional<WindowSettings> settings = ParseSettings(*text, &bad_line);
  if (!settings) {
    complaint = file.string() + " is damaged or not ours; the defaults are used";
  } else if (bad_line != 0) {
    complaint = file.string() + ": line " + std::to_string(bad_line) +
                " is not understood and is left out";
  }
  return settings.value_or(WindowSettings{});
}

bool SaveSettings(const fs::path& file, const WindowSettings& settings, std::string& why) {
  std::error_code error;
  const fs::path target = ThroughLinks(file, error);
  if (error) {
    why = "cannot write " + file.string() + ": " + error.message();
    return false;
  }
  const fs::file_status status = fs::status(target, error);
  why = Untouchable(file, status);
  if (!why.empty()) return false;
  fs::create_directories(target.parent_path(), error);
  if (error) {
    why = "cannot make the folder " + target.parent_path().string() + " for " + file.string() +
          ": " + error.message();
    return false;
  }
  // Beside the file itself, so that the rename stays on its file system and replaces it alone.
  fs::path temporary = target;
  temporary += ".new-" + std::to_string(getpid());
  std::string reason;
  if (!WriteNew(temporary, FormatSettings(settings), reason)) {
    why = "cannot write " + file.string() + ": " + reason;
    return false;
  }
  if (fs::exists(status)) fs::permissions(temporary, status.permissions(), error);
  fs::rename(temporary, target, error);
  if (error) {
    why = "cannot write " + file.string() + ": " + error.message();
    fs::remove(temporary, error);
    return false;
  }
  return true;
}
