#include "platform/files/utf8_path.h"

std::filesystem::path PathFromUtf8(std::string_view text) {
  return std::filesystem::path(text);
}

std::FILE* OpenFile(const std::filesystem::path& path, const char* mode) {
  return std::fopen(path.c_str(), mode);
}
