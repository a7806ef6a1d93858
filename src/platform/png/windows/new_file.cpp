#include "platform/png/new_file.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

std::FILE* CreateNewFile(const std::filesystem::path& path) {
  // The C library's fopen knows no "x" here: _O_EXCL makes the file anew or not at all.
  const int fd = _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                        _S_IREAD | _S_IWRITE);
  if (fd < 0) return nullptr;
  std::FILE* file = _fdopen(fd, "wb");
  if (file == nullptr) _close(fd);
  return file;
}
