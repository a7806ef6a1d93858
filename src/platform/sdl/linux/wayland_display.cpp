#include "platform/sdl/wayland_display.h"

#include <strings.h>
#include <wayland-client.h>

#include <cstdlib>

namespace {

bool Named(std::string_view driver, const char* name) {
  return driver.size() == std::string_view(name).size() &&
         strncasecmp(driver.data(), name, driver.size()) == 0;
}

void TakeGlobal(void* seat, wl_registry* /*registry*/, uint32_t /*name*/, const char* interface,
                uint32_t /*version*/) {
  if (std::string_view(interface) == "wl_seat") *static_cast<bool*>(seat) = true;
}

void DropGlobal(void* /*seat*/, wl_registry* /*registry*/, uint32_t /*name*/) {}

}  // namespace

bool ReachesWayland(std::string_view drivers, bool (*x_answers)()) {
  if (drivers.empty()) return !x_answers();
  while (!drivers.empty()) {
    const std::size_t comma = drivers.find(',');
    const std::string_view driver = drivers.substr(0, comma);
    if (Named(driver, "wayland")) return true;
    if (Named(driver, "x11") && x_answers()) return false;
    drivers = comma == std::string_view::npos ? std::string_view() : drivers.substr(comma + 1);
  }
  return false;
}

std::string SeatlessCompositor() {
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) return {};
  static constexpr wl_registry_listener Listener = {&TakeGlobal, &DropGlobal};
  bool seat = false;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &Listener, &seat);
  const bool answered = wl_display_roundtrip(display) >= 0;
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  if (!answered || seat) return {};
  const char* socket = std::getenv("WAYLAND_DISPLAY");
  return std::string("the Wayland compositor at ") + (socket != nullptr ? socket : "wayland-0") +
         " offers no seat (no keyboard, no pointer)";
}
