#include <cstdlib>

#include "platform/os/config_folder.h"

// The per-user application data folder, %APPDATA%.
std::filesystem::path ConfigFolder() {
  const char* app_data = std::getenv("APPDATA");
  return app_data ? std::filesystem::path(app_data) : std::filesystem::path();
}
