#include "platform/os/standard_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>

void OpenStandardDescriptors() {
  // A pipe closed at its other end fails the write that meets it, like any other failed write.
  std::signal(SIGPIPE, SIG_IGN);
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    // The lowest free number is taken: this one, as those below it are open by now.
    if (fcntl(fd, F_GETFD) < 0 && open("/dev/null", O_RDWR) < 0) return;
  }
}
