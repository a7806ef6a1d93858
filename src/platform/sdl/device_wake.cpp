// The watch's wake-up event, the same on every system.
#include "platform/sdl/device_watch.h"

bool DeviceWatch::TakeWake(const SDL_Event& event) {
  if (wake_type_ == static_cast<Uint32>(-1) || event.type != wake_type_) return false;
  wake_pending_ = false;
  return true;
}

void DeviceWatch::Wake() {
  if (wake_type_ == static_cast<Uint32>(-1) || wake_pending_.exchange(true)) return;
  SDL_Event event{};
  event.type = wake_type_;
  if (SDL_PushEvent(&event) <= 0) wake_pending_ = false;
}
