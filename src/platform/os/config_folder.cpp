#include "platform/os/config_folder.h"

namespace fs = std::filesystem;

fs::path ConfigFolder(std::string_view home, std::string_view config_home) {
  if (fs::path(config_home).is_absolute()) return fs::path(config_home);
  if (!home.empty()) return fs::path(home) / ".config";
  return {};
}
