#include "platform/sdl/quit_signals.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/program_name.h"

namespace {

constexpr auto EndWithin = std::chrono::milliseconds(500);

// What the handler marks, when signals are taken by one.
std::atomic<bool>* handled = nullptr;
int handled_pipe = -1;

void Handle(int /*signal_number*/) {
  // Only what is safe in a handler: a lock-free flag and write(2).
  if (handled != nullptr) *handled = true;
  if (handled_pipe >= 0) {
    [[maybe_unused]] const ssize_t written = write(handled_pipe, "q", 1);
  }
}

}  // namespace

QuitSignals::QuitSignals() {
  sigemptyset(&signals_);
  for (const int quit : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&signals_, quit);
  pthread_sigmask(SIG_BLOCK, &signals_, &previous_);
  if (pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) pipe_[0] = pipe_[1] = -1;
  report_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
  try {
    watcher_ = std::thread([this] { Watch(); });
  } catch (const std::system_error& error) {
    TellUser(std::string("cannot start the watch for quit signals (") + error.what() +
             "); they are taken without it");
    TakeWithoutWatcher();
  }
}

QuitSignals::~QuitSignals() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  stopped_.notify_all();
  if (watcher_.joinable()) {
    pthread_kill(watcher_.native_handle(), SIGTERM);
    watcher_.join();
  }
  for (const int fd : {pipe_[0], pipe_[1], report_}) {
    if (fd >= 0) close(fd);
  }
  if (handled == &received_) {
    handled = nullptr;
    handled_pipe = -1;
  }
  // After a quit, a second signal (a desktop insisting) belongs to the same end: it stays blocked
  // and goes with the process rather than killing it on the way out.
  if (!received_) pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

bool QuitSignals::Watched() const {
  return watcher_.joinable();
}

void QuitSignals::TakeWithoutWatcher() {
  handled = &received_;
  handled_pipe = pipe_[1];
  struct sigaction action {};
  action.sa_handler = &Handle;
  sigemptyset(&action.sa_mask);
  for (const int quit : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaction(quit, &action, nullptr);
  pthread_sigmask(SIG_UNBLOCK, &signals_, nullptr);
}

void QuitSignals::Watch() {
  int signal_number = 0;
  while (sigwait(&signals_, &signal_number) != 0) {
  }
  if (stopping_) return;
  received_ = true;
  if (pipe_[1] >= 0) {
    [[maybe_unused]] const ssize_t written = write(pipe_[1], "q", 1);
  }
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  // Later signals stay pending: the game is ending already.
  EndInGoodTime();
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
