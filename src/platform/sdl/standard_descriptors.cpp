#include "platform/sdl/standard_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>

void OpenStandardDescriptors() {
  // A pipe closed at its other end, and a file grown to the limit of file sizes (ulimit -f), fail
  // the write that meets them, like any other failed write (a full disk).
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    // The lowest free number is taken: this one, as those below it are open by now.
    if (fcntl(fd, F_GETFD) < 0 && open("/dev/null", O_RDWR) < 0) return;
  }
}
