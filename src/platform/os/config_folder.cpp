#include "platform/os/config_folder.h"

namespace fs = std::filesystem;

fs::path ConfigFolder(std::string_view home, std::string_view config_home) {
  // Relative paths are ignored, as the XDG base directories ask of XDG_CONFIG_HOME: they would
  // mean wherever the game happened to be started.
  if (fs::path(config_home).is_absolute()) return fs::path(config_home);
  if (fs::path(home).is_absolute()) return fs::path(home) / ".config";
  return {};
}
