#include "platform/sdl/standard_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>

namespace {

bool closed_at_start[3] = {false, false, false};

}  // namespace

bool StandardDescriptorWasClosed(int fd) {
  return fd >= STDIN_FILENO && fd <= STDERR_FILENO && closed_at_start[fd];
}

void OpenStandardDescriptors() {
  // A pipe closed at its other end, and a file grown to the limit of file sizes (ulimit -f), fail
  // the write that meets them, like any other failed write (a full disk).
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) >= 0) continue;
    closed_at_start[fd] = true;
    // The lowest free number is taken: this one, as those below it are open by now.
    if (open("/dev/null", O_RDWR) < 0) return;
  }
}
