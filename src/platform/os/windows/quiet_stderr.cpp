#include "platform/os/quiet_stderr.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>

QuietStderr::QuietStderr() {
  std::fflush(stderr);
  const int null_device = _open("NUL", _O_WRONLY | _O_NOINHERIT);
  if (null_device < 0) return;
  saved_ = _dup(_fileno(stderr));
  if (saved_ >= 0) _dup2(null_device, _fileno(stderr));
  _close(null_device);
}

QuietStderr::~QuietStderr() {
  if (saved_ < 0) return;
  std::fflush(stderr);
  _dup2(saved_, _fileno(stderr));
  _close(saved_);
}
