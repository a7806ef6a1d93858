// Wakes the desktop's event wait when a game controller has something to say. SDL reads its
// joysticks only when asked; left to do so itself, it polls them every millisecond while the
// game waits for input. This thread waits on the controllers' device files instead, and on the
// folder of input devices for one plugged in, and pushes one event to wake the wait. Windows has
// no such files: its form (windows_device_watch.cpp) is told of a device plugged in by a window
// message, and wakes the wait at a frame's rate while a controller is in.
#pragma once

#include <SDL.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class DeviceWatch {
 public:
  DeviceWatch();
  ~DeviceWatch();
  DeviceWatch(const DeviceWatch&) = delete;
  DeviceWatch& operator=(const DeviceWatch&) = delete;

  // The device files to wait on, in place of the ones before.
  void Watch(std::vector<std::string> paths);
  // Whether `event` is the watch's wake-up; taking it lets the next one be pushed.
  bool TakeWake(const SDL_Event& event);

 private:
  void Run();
  void Wake();

  Uint32 wake_type_;
#ifdef _WIN32
  void* control_ = nullptr;  // an event: the paths changed, or stop
  bool stopping_ = false;
#else
  // Waits until something is to be read or `timeout_ms` passes; false when told to stop.
  bool WaitOnce(std::vector<int>& devices, int timeout_ms, bool& folder_changed);
  void Reopen(std::vector<int>& devices);

  int control_[2] = {-1, -1};  // a pipe: "c" the paths changed, "s" stop
  int folder_ = -1;            // inotify on /dev/input
#endif
  std::mutex mutex_;
  std::vector<std::string> paths_;
  std::atomic<bool> wake_pending_ = false;
  std::thread thread_;
};
