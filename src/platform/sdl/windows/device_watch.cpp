#include "platform/sdl/device_watch.h"

// dbt.h needs windows.h's types before it: not in the sorted order.
// clang-format off
#include <windows.h>
#include <dbt.h>
// clang-format on

// SDL reads Windows' controllers (XInput, DirectInput) by asking: while a controller is in, the
// wait is woken at the rate of a 60 Hz picture, so that a button is read within a frame. A device
// that comes or goes Windows tells to a window: this thread keeps a message-only window that asks
// for every device interface (RegisterDeviceNotification), and wakes the wait when one comes or
// goes, and again once SDL's own rescans after it are due. With no controller in, nothing wakes
// the game. Only where the window cannot be had does the watch look twice a second instead.
namespace {

constexpr DWORD WithControllersMs = 16;
constexpr DWORD WithoutNotificationsMs = 500;
// SDL rescans 300 ms and 2 s after a device came or went (its SDL_windowsjoystick.c): a while
// after each, the game reads what SDL found.
constexpr struct {
  UINT_PTR id;
  UINT ms;
} FollowUps[] = {{1, 400}, {2, 2100}};
constexpr wchar_t WindowClass[] = L"CorvaneDeviceWatch";

// The window's messages; `GWLP_USERDATA` points to the flag that asks for a wake-up.
LRESULT CALLBACK SeeDevices(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* woken = reinterpret_cast<bool*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (message == WM_DEVICECHANGE &&
      (wparam == DBT_DEVICEARRIVAL || wparam == DBT_DEVICEREMOVECOMPLETE)) {
    for (const auto& later : FollowUps) SetTimer(window, later.id, later.ms, nullptr);
    *woken = true;
    return TRUE;
  }
  if (message == WM_TIMER) {
    KillTimer(window, wparam);
    *woken = true;
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

// A message-only window told of every device interface that comes or goes; its messages set
// `woken`. Nothing when Windows gives none.
class DeviceWindow {
 public:
  explicit DeviceWindow(bool* woken) {
    WNDCLASSEXW type{};
    type.cbSize = sizeof type;
    type.lpfnWndProc = &SeeDevices;
    type.hInstance = GetModuleHandleW(nullptr);
    type.lpszClassName = WindowClass;
    RegisterClassExW(&type);  // fails harmlessly when an earlier watch registered it
    window_ = CreateWindowExW(0, WindowClass, nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              type.hInstance, nullptr);
    if (window_ == nullptr) return;
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(woken));
    DEV_BROADCAST_DEVICEINTERFACE_W filter{};
    filter.dbcc_size = sizeof filter;
    filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    notification_ = RegisterDeviceNotificationW(
        window_, &filter, DEVICE_NOTIFY_WINDOW_HANDLE | DEVICE_NOTIFY_ALL_INTERFACE_CLASSES);
  }
  ~DeviceWindow() {
    if (notification_ != nullptr) UnregisterDeviceNotification(notification_);
    if (window_ != nullptr) DestroyWindow(window_);
  }
  DeviceWindow(const DeviceWindow&) = delete;
  DeviceWindow& operator=(const DeviceWindow&) = delete;

  bool Notifies() const { return notification_ != nullptr; }

 private:
  HWND window_ = nullptr;
  HDEVNOTIFY notification_ = nullptr;
};

}  // namespace

DeviceWatch::DeviceWatch() : wake_type_(SDL_RegisterEvents(1)) {
  control_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  if (control_ != nullptr) thread_ = std::thread(&DeviceWatch::Run, this);
}

DeviceWatch::~DeviceWatch() {
  if (thread_.joinable()) {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    SetEvent(control_);
    thread_.join();
  }
  if (control_ != nullptr) CloseHandle(control_);
}

void DeviceWatch::Watch(std::vector<std::string> paths) {
  {
    std::lock_guard lock(mutex_);
    paths_ = std::move(paths);
  }
  if (control_ != nullptr) SetEvent(control_);
}

void DeviceWatch::Run() {
  bool woken = false;
  const DeviceWindow window(&woken);
  const DWORD idle = window.Notifies() ? INFINITE : WithoutNotificationsMs;
  for (;;) {
    DWORD timeout = idle;
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
      if (!paths_.empty()) timeout = WithControllersMs;
    }
    const DWORD got = MsgWaitForMultipleObjects(1, &control_, FALSE, timeout, QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != 0) DispatchMessageW(&message);
    if (got == WAIT_TIMEOUT || woken) Wake();
    woken = false;
  }
}
