#include "platform/png/new_file.h"

std::FILE* CreateNewFile(const std::filesystem::path& path) {
  // "x": made anew or not at all, and never through a link.
  return std::fopen(path.c_str(), "wbx");
}
