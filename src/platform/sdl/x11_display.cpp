#include "platform/sdl/x11_display.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/program_name.h"

namespace {

void (*lost_before_exit)(void*) = nullptr;
void* lost_context = nullptr;
std::thread::id main_thread;
std::atomic<bool> lost{false};
Display* asked = nullptr;  // XServerAnswers' connection, until SDL has its own

int DisplayLost(Display* display) {
  if (std::this_thread::get_id() != main_thread) {
    // Xlib ends the process if this handler returns, and pause() comes back after each handled
    // signal, hence the loop.
    for (;;) pause();
  }
  if (lost.exchange(true)) _exit(1);  // the exit itself met the lost display again
  if (lost_before_exit != nullptr) lost_before_exit(lost_context);
  TellUser(std::string("lost the display ") + DisplayString(display));
  std::exit(1);
}

bool X11Of(SDL_Window* window, SDL_SysWMinfo& info) {
  // SDL fills the info only when it holds the version the caller was compiled against, so this
  // comes first.
  SDL_VERSION(&info.version);
  return window != nullptr && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE &&
         info.subsystem == SDL_SYSWM_X11;
}

}  // namespace

bool XServerAnswers() {
  if (asked == nullptr) asked = XOpenDisplay(nullptr);
  return asked != nullptr;
}

void ReleaseXServer() {
  if (asked != nullptr) XCloseDisplay(asked);
  asked = nullptr;
}

void OnDisplayLost(void (*before_exit)(void* context), void* context) {
  lost_before_exit = before_exit;
  lost_context = context;
  main_thread = std::this_thread::get_id();
  XSetIOErrorHandler(&DisplayLost);
}

bool BareXServer(SDL_Window* window) {
  SDL_SysWMinfo info;
  if (!X11Of(window, info)) return false;
  Display* display = info.info.x11.display;
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  // Asked with True, XInternAtom creates nothing: None means no client has named this atom on the
  // server yet.
  if (check == None) return true;
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  // The atom outlives the window manager that set it, so the root window must still carry the
  // property; when it is missing, items is 0.
  const bool managed =
      XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                         &format, &items, &after, &data) == Success &&
      items == 1;
  if (data != nullptr) XFree(data);
  return !managed;
}

int ScreenDepth(SDL_Window* window) {
  SDL_SysWMinfo info;
  if (!X11Of(window, info)) return 0;
  Display* display = info.info.x11.display;
  return DefaultDepth(display, DefaultScreen(display));
}

void RequestFrameExtents(SDL_Window* window) {
  SDL_SysWMinfo info;
  if (!X11Of(window, info)) return;
  Display* display = info.info.x11.display;
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = info.info.x11.window;
  request.xclient.message_type = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
  request.xclient.format = 32;
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &request);
  // XSendEvent only queues the request; without the flush it could sit in Xlib's buffer.
  XFlush(display);
}
