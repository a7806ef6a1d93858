#include "platform/sdl/quit_signals.h"

#include <SDL.h>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

QuitSignals::QuitSignals() {
  sigemptyset(&signals_);
  sigaddset(&signals_, SIGINT);
  sigaddset(&signals_, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals_, &previous_);
  if (pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) pipe_[0] = pipe_[1] = -1;
  watcher_ = std::thread([this] { Watch(); });
}

QuitSignals::~QuitSignals() {
  stopping_ = true;
  pthread_kill(watcher_.native_handle(), SIGTERM);
  watcher_.join();
  for (const int fd : pipe_) {
    if (fd >= 0) close(fd);
  }
  pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

void QuitSignals::Watch() {
  for (;;) {
    int signal_number = 0;
    if (sigwait(&signals_, &signal_number) != 0) continue;
    if (stopping_) return;
    received_ = true;
    if (pipe_[1] >= 0) {
      [[maybe_unused]] const ssize_t written = write(pipe_[1], "q", 1);
    }
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  }
}
