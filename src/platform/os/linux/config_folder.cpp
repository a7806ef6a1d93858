#include "platform/os/config_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace fs = std::filesystem;

fs::path PlayersHome() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && fs::path(home).is_absolute()) return fs::path(home);
  const passwd* user = getpwuid(getuid());
  if (user != nullptr && user->pw_dir != nullptr && fs::path(user->pw_dir).is_absolute()) {
    return fs::path(user->pw_dir);
  }
  return {};
}

fs::path ConfigFolder() {
  const char* config_home = std::getenv("XDG_CONFIG_HOME");
  return ConfigFolder(PlayersHome().string(), config_home ? config_home : "");
}
