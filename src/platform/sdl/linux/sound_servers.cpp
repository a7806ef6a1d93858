#include <dlfcn.h>
#include <pulse/pulseaudio.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/sdl/audio_drivers.h"

namespace {

// How long a PulseAudio server has to say its name: a socket-activated server starts in far
// less.
constexpr auto PulseAnswerLimit = std::chrono::milliseconds(200);

std::string EnvironmentOr(const char* name, const char* otherwise) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : otherwise;
}

// As PipeWire's clients find it.
std::string PipeWireSocket() {
  const std::string name = EnvironmentOr("PIPEWIRE_REMOTE", "pipewire-0");
  if (name.starts_with('/')) return name;
  std::string folder = EnvironmentOr("PIPEWIRE_RUNTIME_DIR", "");
  if (folder.empty()) folder = EnvironmentOr("XDG_RUNTIME_DIR", "");
  return folder.empty() ? std::string() : folder + "/" + name;
}

// A connection taken at once: a server listens there (a stale socket file refuses it).
bool Answers(const std::string& path) {
  sockaddr_un address{};
  if (path.empty() || path.size() >= sizeof address.sun_path) return false;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.data(), path.size());
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool answered =
      connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return answered;
}

// libpulse, as SDL loads it: a system without it has no PulseAudio client either.
struct Pulse {
  void* library = dlopen("libpulse.so.0", RTLD_NOW | RTLD_LOCAL);
  template <typename F>
  F* Find(const char* name) const {
    return library == nullptr ? nullptr : reinterpret_cast<F*>(dlsym(library, name));
  }
  decltype(&pa_mainloop_new) mainloop_new = Find<decltype(pa_mainloop_new)>("pa_mainloop_new");
  decltype(&pa_mainloop_free) mainloop_free = Find<decltype(pa_mainloop_free)>("pa_mainloop_free");
  decltype(&pa_mainloop_get_api) mainloop_get_api =
      Find<decltype(pa_mainloop_get_api)>("pa_mainloop_get_api");
  decltype(&pa_mainloop_prepare) mainloop_prepare =
      Find<decltype(pa_mainloop_prepare)>("pa_mainloop_prepare");
  decltype(&pa_mainloop_poll) mainloop_poll = Find<decltype(pa_mainloop_poll)>("pa_mainloop_poll");
  decltype(&pa_mainloop_dispatch) mainloop_dispatch =
      Find<decltype(pa_mainloop_dispatch)>("pa_mainloop_dispatch");
  decltype(&pa_context_new) context_new = Find<decltype(pa_context_new)>("pa_context_new");
  decltype(&pa_context_unref) context_unref = Find<decltype(pa_context_unref)>("pa_context_unref");
  decltype(&pa_context_connect) context_connect =
      Find<decltype(pa_context_connect)>("pa_context_connect");
  decltype(&pa_context_disconnect) context_disconnect =
      Find<decltype(pa_context_disconnect)>("pa_context_disconnect");
  decltype(&pa_context_get_state) context_get_state =
      Find<decltype(pa_context_get_state)>("pa_context_get_state");
  decltype(&pa_context_get_server_info) context_get_server_info =
      Find<decltype(pa_context_get_server_info)>("pa_context_get_server_info");
  decltype(&pa_operation_unref) operation_unref =
      Find<decltype(pa_operation_unref)>("pa_operation_unref");

  Pulse() = default;
  Pulse(const Pulse&) = delete;
  Pulse& operator=(const Pulse&) = delete;
  ~Pulse() {
    if (library != nullptr) dlclose(library);
  }
  bool Complete() const {
    return mainloop_new && mainloop_free && mainloop_get_api && mainloop_prepare && mainloop_poll &&
           mainloop_dispatch && context_new && context_unref && context_connect &&
           context_disconnect && context_get_state && context_get_server_info && operation_unref;
  }
};

struct Asking {
  const Pulse& pulse;
  PulseServer answer = PulseServer::Unknown;
  bool done = false;
};

// pipewire-pulse calls itself "PulseAudio (on PipeWire 0.3.65)"; PulseAudio, "pulseaudio".
void TakeServerInfo(pa_context*, const pa_server_info* info, void* data) {
  auto& asking = *static_cast<Asking*>(data);
  const std::string_view name = info != nullptr && info->server_name != nullptr
                                    ? std::string_view(info->server_name)
                                    : std::string_view();
  asking.answer = name.find("PipeWire") != std::string_view::npos ? PulseServer::PipeWire
                  : name.empty()                                  ? PulseServer::Unknown
                                                                  : PulseServer::Own;
  asking.done = true;
}

// One turn of the loop, waiting no longer than the deadline allows; false once it has passed.
bool Turn(const Pulse& pulse, pa_mainloop* loop, std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::microseconds>(
      deadline - std::chrono::steady_clock::now());
  if (left.count() <= 0) return false;
  return pulse.mainloop_prepare(loop, static_cast<int>(left.count())) >= 0 &&
         pulse.mainloop_poll(loop) >= 0 && pulse.mainloop_dispatch(loop) >= 0;
}

// Asks the server its name on a context of its own; never starts a server that is not running.
PulseServer AskPulse(const Pulse& pulse, pa_mainloop* loop) {
  pa_context* context = pulse.context_new(pulse.mainloop_get_api(loop), "corvane");
  if (context == nullptr) return PulseServer::Unknown;
  Asking asking{pulse};
  const auto deadline = std::chrono::steady_clock::now() + PulseAnswerLimit;
  if (pulse.context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
    asking.answer = PulseServer::None;
  } else {
    pa_operation* operation = nullptr;
    while (!asking.done && Turn(pulse, loop, deadline)) {
      const pa_context_state_t state = pulse.context_get_state(context);
      if (state == PA_CONTEXT_FAILED || state == PA_CONTEXT_TERMINATED) {
        asking.answer = PulseServer::None;
        break;
      }
      if (state == PA_CONTEXT_READY && operation == nullptr) {
        operation = pulse.context_get_server_info(context, &TakeServerInfo, &asking);
        if (operation == nullptr) break;
      }
    }
    if (operation != nullptr) pulse.operation_unref(operation);
    pulse.context_disconnect(context);
  }
  pulse.context_unref(context);
  return asking.answer;
}

PulseServer PulseServerHere() {
  const Pulse pulse;
  if (!pulse.Complete()) return PulseServer::None;
  pa_mainloop* loop = pulse.mainloop_new();
  if (loop == nullptr) return PulseServer::Unknown;
  const PulseServer answer = AskPulse(pulse, loop);
  pulse.mainloop_free(loop);
  return answer;
}

}  // namespace

SoundServers SoundServersHere() {
  return {Answers(PipeWireSocket()), PulseServerHere()};
}
