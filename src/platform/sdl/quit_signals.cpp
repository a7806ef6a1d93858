#include "platform/sdl/quit_signals.h"

#include <SDL.h>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <chrono>
#include <string_view>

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
  constexpr std::string_view line = "corvane: the display does not answer; ending without it\n";
  if (report_ >= 0) {
    [[maybe_unused]] const ssize_t written = write(report_, line.data(), line.size());
  }
  // Nothing is freed: the main thread stands inside the display library, the audio thread may
  // still be rendering.
  _exit(1);
}
