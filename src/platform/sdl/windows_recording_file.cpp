#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/files/utf8_path.h"
#include "platform/program_name.h"
#include "platform/sdl/recording_file.h"

// As on Linux: a new file, or a device that takes a stream (NUL, a console, a named pipe). The
// file is written in binary, so its lines end as a Linux recording's do. The path, UTF-8 as the
// command line gave it, is opened by its UTF-16 name.
namespace {

bool IsRegularFile(int fd) {
  struct _stat64 status {};
  return _fstat64(fd, &status) != 0 || (status.st_mode & _S_IFREG) != 0;
}

}  // namespace

RecordingFile::~RecordingFile() {
  if (file_ != nullptr) std::fclose(file_);
}

bool RecordingFile::Open(const std::string& path, std::string& error) {
  path_ = path;
  constexpr int Flags = _O_WRONLY | _O_BINARY | _O_NOINHERIT;
  const std::wstring name = WideFromUtf8(path);
  int fd = _wopen(name.c_str(), Flags | _O_CREAT | _O_EXCL, _S_IREAD | _S_IWRITE);
  created_ = fd >= 0;
  if (fd < 0 && errno == EEXIST) fd = _wopen(name.c_str(), Flags);
  if (fd < 0) {
    error = "cannot write the recording " + path + ": " + std::strerror(errno);
    return false;
  }
  if (!created_ && IsRegularFile(fd)) {
    _close(fd);
    error = "the recording " + path + " would replace a file that exists; name a new one";
    return false;
  }
  file_ = _fdopen(fd, "wb");
  if (file_ == nullptr) {
    _close(fd);
    error = "cannot write the recording " + path + ": " + std::strerror(errno);
    return false;
  }
  // Unbuffered: each line goes out whole when written, and a failed write keeps nothing back.
  std::setvbuf(file_, nullptr, _IONBF, 0);
  return true;
}

void RecordingFile::Failed(int error, int64_t whole_bytes) {
  TellUser("cannot write the recording " + path_ + ": " + std::strerror(error) +
           "; it stops here, the game goes on");
  if (IsRegularFile(_fileno(file_))) _chsize_s(_fileno(file_), whole_bytes);
}

// While the game holds the file open no other program can take its name (the C library opens
// it without FILE_SHARE_DELETE), so the file at the path is the one this run made.
void RecordingFile::Discard() {
  if (!created_ || file_ == nullptr) return;
  std::fclose(file_);
  file_ = nullptr;
  _wunlink(WideFromUtf8(path_).c_str());
}
