// Windows: no pipe or device has a name in the player's folders, so the size and the kind are
// asked of the file system before it is read.
#include <fstream>
#include <system_error>

#include "platform/sdl/small_file.h"

namespace fs = std::filesystem;

std::optional<std::string> ReadSmallFile(const fs::path& file, std::size_t largest,
                                         std::string& complaint) {
  std::error_code error;
  const fs::file_status status = fs::status(file, error);
  if (status.type() == fs::file_type::not_found) return std::nullopt;
  if (error) {
    complaint = "cannot read " + file.string() + ": " + error.message();
    return std::nullopt;
  }
  if (status.type() != fs::file_type::regular) {
    const bool folder = status.type() == fs::file_type::directory;
    complaint = file.string() + (folder ? " is a folder" : " is not a regular file");
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  std::string text(largest + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (in.bad()) complaint = "cannot read " + file.string();
  if (text.size() > largest) {
    complaint = file.string() + " is larger than " + std::to_string(largest) + " bytes";
  }
  if (!complaint.empty()) return std::nullopt;
  return text;
}
