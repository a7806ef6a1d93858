// Sound and display libraries say a lot on the standard error while they look for a device that
// is not there. The game says what matters in one line of its own, so they are hushed meanwhile.
#pragma once

class QuietStderr {
 public:
  QuietStderr();
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};
