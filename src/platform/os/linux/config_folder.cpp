#include <cstdlib>

#include "platform/os/config_folder.h"

std::filesystem::path ConfigFolder() {
  const char* home = std::getenv("HOME");
  const char* config_home = std::getenv("XDG_CONFIG_HOME");
  return ConfigFolder(home ? home : "", config_home ? config_home : "");
}
