#include "platform/sdl/window_settings.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view Header = "# corvane window settings 1";
// Ours is under 100 bytes: anything much larger is not ours.
constexpr std::size_t LargestFile = 4096;

bool TakeLine(std::string_view& text, std::string_view& line) {
  if (text.empty()) return false;
  const std::size_t end = text.find('\n');
  line = text.substr(0, end);
  text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  if (line.ends_with('\r')) line.remove_suffix(1);
  return true;
}

std::optional<bool> YesOrNo(std::string_view value) {
  if (value == "yes") return true;
  if (value == "no") return false;
  return std::nullopt;
}

// One "name value" line into `settings`; false for a line that is none of ours.
bool TakeSetting(std::string_view line, WindowSettings& settings) {
  const std::size_t space = line.find(' ');
  if (space == std::string_view::npos) return false;
  const std::string_view name = line.substr(0, space);
  const std::string_view value = line.substr(space + 1);
  if (name == "scale") {
    const auto [end, failed] = std::from_chars(value.data(), value.data() + value.size(),
                                               settings.scale);
    return failed == std::errc() && end == value.data() + value.size() && settings.scale >= 0 &&
           settings.scale <= 64;
  }
  const std::optional<bool> flag = YesOrNo(value);
  if (!flag) return false;
  if (name == "fullscreen") settings.fullscreen = *flag;
  if (name == "mute") settings.mute = *flag;
  return name == "fullscreen" || name == "mute";
}

std::optional<std::string> ReadSmallFile(const fs::path& file, std::string& complaint) {
  std::FILE* in = std::fopen(file.string().c_str(), "rb");
  if (in == nullptr) {
    if (errno != ENOENT) complaint = "cannot read " + file.string() + ": " + std::strerror(errno);
    return std::nullopt;
  }
  std::string text(LargestFile + 1, '\0');
  text.resize(std::fread(text.data(), 1, text.size(), in));
  const bool failed = std::ferror(in) != 0;
  std::fclose(in);
  if (failed) {
    complaint = "cannot read " + file.string();
    return std::nullopt;
  }
  if (text.size() > LargestFile) complaint = file.string() + " is not a settings file of ours";
  if (!complaint.empty()) return std::nullopt;
  return text;
}

}  // namespace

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
  return text + "\n";
}

std::optional<WindowSettings> ParseSettings(std::string_view text) {
  std::string_view line;
  if (!TakeLine(text, line) || line != Header) return std::nullopt;
  WindowSettings settings;
  while (TakeLine(text, line)) {
    if (!TakeSetting(line, settings)) return std::nullopt;
  }
  return settings;
}

WindowSettings LoadSettings(const fs::path& file, std::string& complaint) {
  if (file.empty()) return {};
  const std::optional<std::string> text = ReadSmallFile(file, complaint);
  if (!text) return {};
  const std::optional<WindowSettings> settings = ParseSettings(*text);
  if (!settings) complaint = file.string() + " is damaged or not ours; the defaults are used";
  return settings.value_or(WindowSettings{});
}

bool SaveSettings(const fs::path& file, const WindowSettings& settings, std::string& why) {
  std::error_code error;
  fs::create_directories(file.parent_path(), error);
  const fs::path temporary = file.string() + ".new-" + std::to_string(getpid());
  std::FILE* out = std::fopen(temporary.string().c_str(), "wb");
  if (out == nullptr) {
    why = "cannot write " + temporary.string() + ": " + std::strerror(errno);
    return false;
  }
  const std::string text = FormatSettings(settings);
  const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  const bool closed = std::fclose(out) == 0;
  if (closed && written) fs::rename(temporary, file, error);
  if (!closed || !written || error) {
    why = "cannot write " + file.string() + (error ? ": " + error.message() : "");
    fs::remove(temporary, error);
    return false;
  }
  return true;
}
