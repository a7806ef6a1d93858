#include "platform/sdl/small_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

std::string NotAFile(const std::filesystem::path& file, mode_t mode) {
  return file.string() + (S_ISDIR(mode) ? " is a folder" : " is not a regular file");
}

}  // namespace

std::optional<std::string> ReadSmallFile(const std::filesystem::path& file, std::size_t largest,
                                         std::string& complaint) {
  // O_NONBLOCK: a pipe opens at once, and is then refused for what it is.
  const int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    if (errno != ENOENT) complaint = "cannot read " + file.string() + ": " + std::strerror(errno);
    return std::nullopt;
  }
  struct stat status {};
  std::string text;
  if (fstat(fd, &status) != 0) {
    complaint = "cannot read " + file.string() + ": " + std::strerror(errno);
  } else if (!S_ISREG(status.st_mode)) {
    complaint = NotAFile(file, status.st_mode);
  } else if (static_cast<std::size_t>(status.st_size) > largest) {
    complaint = file.string() + " is larger than " + std::to_string(largest) + " bytes";
  } else {
    // One byte more than allowed: a file that grew meanwhile is still caught.
    text.resize(largest + 1);
    std::size_t got = 0;
    while (got < text.size()) {
      const ssize_t n = read(fd, text.data() + got, text.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) complaint = "cannot read " + file.string() + ": " + std::strerror(errno);
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    text.resize(got);
    if (complaint.empty() && got > largest) {
      complaint = file.string() + " is larger than " + std::to_string(largest) + " bytes";
    }
  }
  close(fd);
  if (!complaint.empty()) return std::nullopt;
  return text;
}
