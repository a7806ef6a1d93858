#include "platform/sdl/recording_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/program_name.h"
#include "platform/sdl/standard_descriptors.h"

namespace {

std::string Reason(int error) {
  return std::strerror(error);
}

// An existing path: opened for writing without O_TRUNC, so nothing in it changes yet. A pipe
// nobody reads yet is waited on.
int OpenExisting(const std::string& path) {
  const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd >= 0 || errno != ENXIO) return fd;
  TellUser("waiting for a program to read the pipe " + path);
  return open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
}

// The standard descriptor a path such as /dev/stdout names; -1 for any other path.
int StandardDescriptorNamed(const std::string& path) {
  static constexpr const char* Names[] = {"stdin", "stdout", "stderr"};
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    const std::string number = std::to_string(fd);
    if (path == std::string("/dev/") + Names[fd] || path == "/dev/fd/" + number ||
        path == "/proc/self/fd/" + number) {
      return fd;
    }
  }
  return -1;
}

// Why a path that cannot be opened cannot, in the player's terms.
std::string OpenFailure(const std::string& path, int error) {
  struct stat link {};
  if (error == ENOENT && lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    std::string target(static_cast<std::size_t>(link.st_size) + 1, '\0');
    const ssize_t length = readlink(path.c_str(), target.data(), target.size());
    target.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return "the recording " + path + " is a link to " + target +
           ", which is not there; name a new file";
  }
  return "cannot write the recording " + path + ": " + Reason(error);
}

}  // namespace

RecordingFile::~RecordingFile() {
  if (file_ != nullptr) std::fclose(file_);
}

bool RecordingFile::Open(const std::string& path, std::string& error) {
  path_ = path;
  // Closed at the start, it now holds /dev/null: the run would be written nowhere.
  if (const int standard = StandardDescriptorNamed(path);
      standard >= 0 && StandardDescriptorWasClosed(standard)) {
    error = "cannot write the recording " + path + ": the program was started with it closed";
    return false;
  }
  // O_EXCL: a new file, or none; a link is not followed, so its target is never made or replaced.
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  created_ = fd >= 0;
  if (fd < 0 && errno == EEXIST) fd = OpenExisting(path);
  if (fd < 0) {
    error = OpenFailure(path, errno);
    return false;
  }
  struct stat status {};
  if (!created_ && (fstat(fd, &status) != 0 || S_ISREG(status.st_mode))) {
    close(fd);
    error = "the recording " + path + " would replace a file that exists; name a new one";
    return false;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  file_ = fdopen(fd, "w");
  if (file_ == nullptr) {
    close(fd);
    error = "cannot write the recording " + path + ": " + Reason(errno);
    return false;
  }
  // Unbuffered: each line goes out whole when written, and a failed write keeps nothing back.
  std::setvbuf(file_, nullptr, _IONBF, 0);
  return true;
}

void RecordingFile::Failed(int error, int64_t whole_bytes) {
  TellUser("cannot write the recording " + path_ + ": " + Reason(error) +
           "; it stops here, the game goes on");
  struct stat status {};
  if (fstat(fileno(file_), &status) == 0 && S_ISREG(status.st_mode)) {
    [[maybe_unused]] const int cut = ftruncate(fileno(file_), whole_bytes);
  }
}

void RecordingFile::Discard() {
  if (!created_ || file_ == nullptr) return;
  // Only the file this run made: not one that took its name meanwhile.
  struct stat made {}, named {};
  if (fstat(fileno(file_), &made) == 0 && lstat(path_.c_str(), &named) == 0 &&
      made.st_dev == named.st_dev && made.st_ino == named.st_ino) {
    unlink(path_.c_str());
  }
}
