// The window as the player last left it: full screen or not, the window's scale, the sound off
// or on and the voice on or off, kept in a small text file of the desktop's settings folder. Only these: the game's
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
  bool speak = false;  // what the game tells spoken by the system's voice
  bool operator==(const WindowSettings&) const = default;
};

// The desktop's settings folder: $XDG_CONFIG_HOME when it is an absolute path, else .config in
// the home folder when that is one; empty when neither is known. On Windows the per-user
// application data folder (%APPDATA%;
// windows_known_folders.cpp).
std::filesystem::path ConfigFolder();
std::filesystem::path ConfigFolder(std::string_view home, std::string_view config_home);
#ifndef _WIN32
// The player's home folder: $HOME when it is an absolute path, else the one the system's user
// database gives; empty when neither is.
std::filesystem::path PlayersHome();
#endif
// Where the game keeps its window: corvane/window.conf in the settings folder.
std::filesystem::path SettingsFile(const std::filesystem::path& config_folder);

std::string FormatSettings(const WindowSettings& settings);
// The settings of a file the game wrote or a player edited, read as generously as it can be: a
// byte-order mark, blank lines, # comments, blanks around the words and settings of other
// versions are passed over. A setting of ours whose value is not one of its is left out, and
// `bad_line` (when given) numbers the first such line, else 0. Nothing when the text has lines
// and none is a setting of ours.
std::optional<WindowSettings> ParseSettings(std::string_view text, int* bad_line = nullptr);

// The settings kept in `file`; the defaults when there is none. A file that cannot be read
// (not a small regular file), or is not ours gives the defaults too; one with a line of ours
// that is not understood gives the rest. `complaint` says which, naming the file.
WindowSettings LoadSettings(const std::filesystem::path& file, std::string& complaint);
// Writes the file whole: a temporary file beside it (beside a link's target: the link stays),
// renamed over it, so a run ended midway leaves the old file or the new one. A read-only file,
// a folder or anything but a regular file in its place is left alone. On failure says why,
// naming `file` and the reason.
bool SaveSettings(const std::filesystem::path& file, const WindowSettings& settings,
                  std::string& why);
