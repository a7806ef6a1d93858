// The window as the player last left it: full screen or not, the window's scale and the sound
// off or on, kept in a small text file of the desktop's settings folder. Only these: the game's
// own state (coins, bets) is never kept, so every run starts as the game always did.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

struct WindowSettings {
  bool fullscreen = false;
  int scale = 0;  // 0: the largest that fits
  bool mute = false;
  bool operator==(const WindowSettings&) const = default;
};

// Where the game keeps its window: corvane/window.conf in the settings folder.
std::filesystem::path SettingsFile(const std::filesystem::path& config_folder);

std::string FormatSettings(const WindowSettings& settings);
// Nothing when the text is not such a file, or a damaged one.
std::optional<WindowSettings> ParseSettings(std::string_view text);

// The settings kept in `file`; the defaults when there is none. A file that cannot be read, is
// damaged or is not ours gives the defaults too, and `complaint` says why.
WindowSettings LoadSettings(const std::filesystem::path& file, std::string& complaint);
// Writes the file whole: a temporary file beside it, renamed over it, so a run ended midway
// leaves the old file or the new one. On failure says why.
bool SaveSettings(const std::filesystem::path& file, const WindowSettings& settings,
                  std::string& why);
