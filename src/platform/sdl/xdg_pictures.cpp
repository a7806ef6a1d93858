#include "platform/sdl/pictures_folder.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <system_error>

#include "platform/sdl/small_file.h"
#include "platform/sdl/window_settings.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view PicturesKey = "XDG_PICTURES_DIR=";
// xdg-user-dirs writes well under a kilobyte.
constexpr std::size_t LargestUserDirs = 64 * 1024;

bool IsFolder(const fs::path& path) {
  std::error_code ignored;
  return !path.empty() && fs::is_directory(path, ignored);
}

// The text between the double quotes that open `value`, with backslash escapes undone, as the
// shell reads it; nothing when the quotes are not closed.
std::optional<std::string> Unquote(std::string_view value) {
  if (value.empty() || value.front() != '"') return std::nullopt;
  std::string text;
  for (size_t i = 1; i < value.size(); ++i) {
    if (value[i] == '"') return text;
    if (value[i] == '\\' && i + 1 < value.size()) ++i;
    text += value[i];
  }
  return std::nullopt;
}

// A folder as user-dirs.dirs gives it: "$HOME/..." or an absolute path; nothing for anything else.
std::optional<fs::path> UserDirPath(std::string_view text, std::string_view home) {
  constexpr std::string_view Home = "$HOME";
  if (text.starts_with(Home) && (text.size() == Home.size() || text[Home.size()] == '/')) {
    if (home.empty()) return std::nullopt;
    return fs::path(home) / fs::path(text.substr(Home.size())).relative_path();
  }
  if (text.starts_with('/')) return fs::path(text);
  return std::nullopt;
}

// XDG_PICTURES_DIR in a user-dirs.dirs file. The file is shell assignments; as when it is sourced,
// the last one counts. One that is not a small regular file is not the desktop's, and passed over.
std::optional<fs::path> ConfiguredPictures(const fs::path& file, std::string_view home) {
  std::string ignored;
  const std::optional<std::string> text = ReadSmallFile(file, LargestUserDirs, ignored);
  if (!text) return std::nullopt;
  std::optional<fs::path> found;
  std::string_view lines(*text);
  while (!lines.empty()) {
    const std::size_t end = lines.find('\n');
    std::string_view rest = lines.substr(0, end);
    lines = end == std::string_view::npos ? std::string_view() : lines.substr(end + 1);
    rest.remove_prefix(std::min(rest.find_first_not_of(" \t"), rest.size()));
    if (!rest.starts_with(PicturesKey)) continue;
    const std::optional<std::string> quoted = Unquote(rest.substr(PicturesKey.size()));
    if (!quoted) continue;
    if (std::optional<fs::path> path = UserDirPath(*quoted, home)) found = std::move(path);
  }
  return found;
}

}  // namespace

fs::path PicturesFolder(std::string_view home, std::string_view config_home) {
  const fs::path config = ConfigFolder(home, config_home);
  if (!config.empty()) {
    const std::optional<fs::path> configured = ConfiguredPictures(config / "user-dirs.dirs", home);
    if (configured && IsFolder(*configured)) return *configured;
  }
  if (!home.empty() && IsFolder(fs::path(home) / "Pictures")) return fs::path(home) / "Pictures";
  return ".";
}

fs::path PlayersPicturesFolder() {
  const char* config_home = std::getenv("XDG_CONFIG_HOME");
  return PicturesFolder(PlayersHome().string(), config_home ? config_home : "");
}

std::tm LocalTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm moment{};
  localtime_r(&now, &moment);
  return moment;
}
