#include "platform/os/nap.h"

// timeapi.h needs windows.h's types before it: not in the sorted order.
// clang-format off
#include <windows.h>
#include <timeapi.h>
// clang-format on

// Windows wakes a plain Sleep on the system tick, every 15.625 ms unless a program asks for a
// finer one: a 4 ms nap would sleep 15.6 ms and the Delay after it overshoot by 11 ms. A raised
// timer resolution of 1 ms (timeBeginPeriod) still wakes up to a tick late, beyond the half
// millisecond the game clock spins. A high-resolution waitable timer (Windows 10 1803 and later)
// wakes within about half a millisecond without changing the whole system's tick, so the nap
// waits on one; where the system has none, it raises the resolution to 1 ms instead, for as long
// as the game runs (the object below lives until the program ends).
namespace {

// From Windows 10 1803 on; mingw-w64's headers do not name it yet.
constexpr DWORD HighResolution = 0x00000002;  // CREATE_WAITABLE_TIMER_HIGH_RESOLUTION

class NapTimer {
 public:
  NapTimer() {
    timer_ = CreateWaitableTimerExW(nullptr, nullptr, HighResolution, TIMER_ALL_ACCESS);
    if (timer_ == nullptr) raised_ = timeBeginPeriod(1) == TIMERR_NOERROR;
  }
  ~NapTimer() {
    if (timer_ != nullptr) CloseHandle(timer_);
    if (raised_) timeEndPeriod(1);
  }
  NapTimer(const NapTimer&) = delete;
  NapTimer& operator=(const NapTimer&) = delete;

  void Wait(int64_t us) {
    LARGE_INTEGER due{};
    due.QuadPart = -us * 10;  // relative, in 100 ns units
    if (timer_ != nullptr &&
        SetWaitableTimerEx(timer_, &due, 0, nullptr, nullptr, nullptr, 0) != 0) {
      WaitForSingleObject(timer_, INFINITE);
      return;
    }
    // Rounded down: with the 1 ms tick a sleep ends up to 1 ms late, still before the deadline.
    Sleep(static_cast<DWORD>(us / 1000));
  }

 private:
  HANDLE timer_ = nullptr;
  bool raised_ = false;
};

}  // namespace

void Nap(int64_t us) {
  static NapTimer timer;
  timer.Wait(us);
}
