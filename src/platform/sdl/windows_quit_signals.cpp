#include <SDL.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdio>

#include "platform/program_name.h"
#include "platform/sdl/quit_signals.h"

// Windows ends a program through its console (Ctrl+C, Ctrl+Break, the console closed) and, for a
// program with windows, through WM_ENDSESSION when the player logs off or shuts down. Each asks
// the game to end as its close button does. The console's events come on a thread of their own:
// after a close event the system ends the process once the handler returns, so the handler waits
// for the game's own end instead. WM_ENDSESSION is sent to the game window on the main thread,
// which cannot wait for itself: the game keeps no files, so it ends there at once, streams
// flushed (a recording is whole line by line). The uninstaller cannot end the game: while it runs
// the game holds a named mutex, by which the uninstaller sees it and asks the player to close it.
namespace {

// data/windows/corvane.nsi looks for it by this name.
constexpr wchar_t RunningMutex[] = L"Dastremoyle.Corvane.Running";

constexpr auto EndWithin = std::chrono::milliseconds(500);

std::atomic<QuitSignals*> watched{nullptr};
std::atomic<int> taking{0};  // console events being taken: the destructor waits for them
HHOOK session_hook = nullptr;
HANDLE running = nullptr;

LRESULT CALLBACK SeeMessage(int code, WPARAM wparam, LPARAM lparam) {
  const auto* message = reinterpret_cast<const CWPSTRUCT*>(lparam);
  if (code == HC_ACTION && message->message == WM_ENDSESSION && message->wParam != FALSE) {
    std::fflush(nullptr);
    ExitProcess(0);
  }
  return CallNextHookEx(session_hook, code, wparam, lparam);
}

BOOL WINAPI SeeConsoleEvent(DWORD event);

}  // namespace

QuitSignals::QuitSignals() {
  running = CreateMutexW(nullptr, FALSE, RunningMutex);
  watched = this;
  SetConsoleCtrlHandler(&SeeConsoleEvent, TRUE);
  session_hook = SetWindowsHookExW(WH_CALLWNDPROC, &SeeMessage, nullptr, GetCurrentThreadId());
}

// The system brings every console event on a thread of its own.
bool QuitSignals::Watched() const {
  return true;
}

QuitSignals::~QuitSignals() {
  SetConsoleCtrlHandler(&SeeConsoleEvent, FALSE);
  if (session_hook != nullptr) UnhookWindowsHookEx(session_hook);
  session_hook = nullptr;
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    watched = nullptr;
  }
  stopped_.notify_all();
  // The system's handler threads are not ours to join.
  while (taking > 0) Sleep(1);
  if (running != nullptr) CloseHandle(running);
  running = nullptr;
}

namespace {

BOOL WINAPI SeeConsoleEvent(DWORD event) {
  ++taking;
  QuitSignals* signals = watched;
  if (signals != nullptr) signals->Take();
  --taking;
  // After the console's close, log-off or shut-down the system ends the process once this
  // returns, before the game's exit code is set: this thread waits for the exit that ends it.
  if (signals != nullptr && event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) Sleep(INFINITE);
  return signals != nullptr ? TRUE : FALSE;
}

}  // namespace

void QuitSignals::Take() {
  if (!received_.exchange(true)) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  }
  EndInGoodTime();
}

// As on Linux: a game not ended within half a second is held up by its display.
void QuitSignals::EndInGoodTime() {
  std::unique_lock lock(mutex_);
  if (stopped_.wait_for(lock, EndWithin, [this] { return stopping_.load(); })) return;
  TellUser("the display does not answer; ending without it");
  std::fflush(stderr);
  TerminateProcess(GetCurrentProcess(), 1);
}

// Ctrl+C in the console ends a blocking read; a quit meanwhile gives the line up.
bool QuitSignals::ReadInputLine() {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  for (;;) {
    char c = 0;
    DWORD got = 0;
    const bool read = ReadFile(input, &c, 1, &got, nullptr) != 0;
    if (received_) return false;
    if (!read || got == 0 || c == '\n') return true;
  }
}
