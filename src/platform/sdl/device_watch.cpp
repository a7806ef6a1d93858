#include "platform/sdl/device_watch.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace {

// After a device came or went, SDL may learn of it a little later than the folder shows it
// (udev sets it up first): the wait is woken again a while after, twice.
constexpr int FollowUpsMs[] = {250, 1000};

// Empties a descriptor so that the next poll does not return at once for the same data. It must be
// non-blocking, or the last read would hang.
void Drain(int fd) {
  char buffer[1024];
  while (read(fd, buffer, sizeof buffer) > 0) {
  }
}

}  // namespace

DeviceWatch::DeviceWatch() : wake_type_(SDL_RegisterEvents(1)) {
  if (pipe2(control_, O_CLOEXEC | O_NONBLOCK) != 0) return;
  folder_ = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  if (folder_ >= 0) inotify_add_watch(folder_, "/dev/input", IN_CREATE | IN_DELETE | IN_ATTRIB);
  try {
    thread_ = std::thread(&DeviceWatch::Run, this);
  } catch (const std::system_error&) {
    // No thread to be had (memory ran out): a controller plugged in is then found when the game
    // next wakes for something else.
  }
}

DeviceWatch::~DeviceWatch() {
  if (thread_.joinable()) {
    while (write(control_[1], "s", 1) < 0 && errno == EINTR) {
    }
    // Joined before the descriptors are closed, since the thread may still be polling them.
    thread_.join();
  }
  for (const int fd : {control_[0], control_[1], folder_}) {
    if (fd >= 0) close(fd);
  }
}

void DeviceWatch::Watch(std::vector<std::string> paths) {
  {
    std::lock_guard lock(mutex_);
    paths_ = std::move(paths);
  }
  while (control_[1] >= 0 && write(control_[1], "c", 1) < 0 && errno == EINTR) {
  }
}

void DeviceWatch::Reopen(std::vector<int>& devices) {
  for (const int fd : devices) close(fd);
  devices.clear();
  std::lock_guard lock(mutex_);
  for (const std::string& path : paths_) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) devices.push_back(fd);
  }
}

void DeviceWatch::Run() {
  std::vector<int> devices;
  std::size_t follow_up = std::size(FollowUpsMs);
  for (;;) {
    // After a folder change the waits are 250 ms, then 1000 ms, then endless (-1). Another change
    // starts again at 250; any other return from WaitOnce moves one step on.
    const int timeout = follow_up < std::size(FollowUpsMs) ? FollowUpsMs[follow_up] : -1;
    bool folder_changed = false;
    if (!WaitOnce(devices, timeout, folder_changed)) break;
    if (folder_changed) {
      follow_up = 0;
    } else if (follow_up < std::size(FollowUpsMs)) {
      ++follow_up;
    }
  }
  for (const int fd : devices) close(fd);
}

bool DeviceWatch::WaitOnce(std::vector<int>& devices, int timeout_ms, bool& folder_changed) {
  std::vector<pollfd> watched = {{control_[0], POLLIN, 0}, {folder_, POLLIN, 0}};
  for (const int fd : devices) watched.push_back({fd, POLLIN, 0});
  const int ready = poll(watched.data(), watched.size(), timeout_ms);
  if (ready < 0) return errno == EINTR;
  if (ready == 0) {
    Wake();  // a follow-up after a device came or went
    return true;
  }
  if ((watched[0].revents & POLLIN) != 0) {
    char what = 0;
    while (read(control_[0], &what, 1) == 1) {
      if (what == 's') return false;
    }
    Reopen(devices);
  }
  folder_changed = (watched[1].revents & POLLIN) != 0;
  if (folder_changed) Drain(folder_);
  bool woken = folder_changed;
  for (std::size_t i = 2; i < watched.size(); ++i) {
    if (watched[i].revents == 0) continue;
    Drain(watched[i].fd);
    woken = true;
    // A device gone: no more waiting on it until the next list.
    if ((watched[i].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
      close(watched[i].fd);
      std::erase(devices, watched[i].fd);
    }
  }
  if (woken) Wake();
  return true;
}
