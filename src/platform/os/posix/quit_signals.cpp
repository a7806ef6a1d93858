#include "platform/os/quit_signals.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string_view>

#include "platform/program_name.h"

namespace {

constexpr auto EndWithin = std::chrono::milliseconds(500);

}  // namespace

QuitSignals::QuitSignals() {
  sigemptyset(&signals_);
  sigaddset(&signals_, SIGINT);
  sigaddset(&signals_, SIGTERM);
  sigaddset(&signals_, SIGHUP);  // the terminal closed
  pthread_sigmask(SIG_BLOCK, &signals_, &previous_);
  if (pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) pipe_[0] = pipe_[1] = -1;
  report_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
  watcher_ = std::thread([this] { Watch(); });
}

QuitSignals::~QuitSignals() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  stopped_.notify_all();
  pthread_kill(watcher_.native_handle(), SIGTERM);
  watcher_.join();
  if (deadline_.joinable()) deadline_.join();
  for (const int fd : {pipe_[0], pipe_[1], report_}) {
    if (fd >= 0) close(fd);
  }
  pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

void QuitSignals::Watch() {
  for (;;) {
    int signal_number = 0;
    if (sigwait(&signals_, &signal_number) != 0) continue;
    if (stopping_) return;
    if (received_.exchange(true)) continue;
    // Before anything that talks to the display, which may be what holds the game up.
    deadline_ = std::thread([this] { EndInGoodTime(); });
    if (pipe_[1] >= 0) {
      [[maybe_unused]] const ssize_t written = write(pipe_[1], "q", 1);
    }
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  }
}

void QuitSignals::EndInGoodTime() {
  std::unique_lock lock(mutex_);
  if (stopped_.wait_for(lock, EndWithin, [this] { return stopping_.load(); })) return;
  // Only write(2) here: the main thread may hold the standard error's lock.
  constexpr std::string_view line = "the display does not answer; ending without it\n";
  if (report_ >= 0) {
    [[maybe_unused]] const ssize_t prefix =
        write(report_, MessagePrefix.data(), MessagePrefix.size());
    [[maybe_unused]] const ssize_t written = write(report_, line.data(), line.size());
  }
  // Nothing is freed: the main thread stands inside the display library, the audio thread may
  // still be rendering.
  _exit(1);
}

// A quit signal meanwhile gives the line up.
bool QuitSignals::ReadInputLine() {
  for (;;) {
    pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {pipe_[0], POLLIN, 0}};
    if (poll(watched, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return true;
    }
    if ((watched[1].revents & POLLIN) != 0) return false;
    char c = 0;
    const ssize_t got = read(STDIN_FILENO, &c, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0 || c == '\n') return true;
  }
}
