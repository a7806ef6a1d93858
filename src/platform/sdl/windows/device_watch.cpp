#include <chrono>

#include "platform/sdl/device_watch.h"

// SDL reads Windows' controllers (XInput, raw input) by asking, and learns of one plugged in
// when asked too; nothing here can be waited on. While a controller is in, the wait is woken at
// the rate of a 60 Hz picture, so that a button is read within a frame; with none, twice a second
// to find one plugged in.
namespace {

constexpr auto WithControllers = std::chrono::microseconds(16667);
constexpr auto WithoutControllers = std::chrono::milliseconds(500);

}  // namespace

DeviceWatch::DeviceWatch() : wake_type_(SDL_RegisterEvents(1)) {
  thread_ = std::thread(&DeviceWatch::Run, this);
}

DeviceWatch::~DeviceWatch() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void DeviceWatch::Watch(std::vector<std::string> paths) {
  {
    std::lock_guard lock(mutex_);
    paths_ = std::move(paths);
  }
  changed_.notify_all();
}

void DeviceWatch::Run() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    const auto every = paths_.empty() ? std::chrono::microseconds(WithoutControllers)
                                      : WithControllers;
    if (!changed_.wait_for(lock, every, [this] { return stopping_; })) Wake();
  }
}
