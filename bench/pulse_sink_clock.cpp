// A PulseAudio sink's output on the server's own clock, for bench/desktop_figures.py: records the
// sink's monitor (48 kHz mono, signed 16-bit) to a file and prints, for every piece read, the
// monotonic time it was read at and which sample the sink was playing then, as the server's
// timing says ("capture FIRST COUNT NOW_NS PLAYING"). Ends when the standard input does.
//
// Usage: corvane-bench-pulse-sink-clock SINK RECORDING
#include <pulse/pulseaudio.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "monotonic_ns.h"

namespace {

constexpr int Rate = 48000;
// Pieces of 100 ms, asked for without adjusting the server's latency to them: a recording's
// small pieces would shorten the sink's own period to theirs, and the time of each sample comes
// from the server's timing, not from when it arrives.
constexpr uint32_t FragmentBytes = Rate / 10 * sizeof(int16_t);

struct Clock {
  pa_mainloop* loop = nullptr;
  pa_stream* stream = nullptr;
  std::string source;
  std::FILE* recording = nullptr;
  std::vector<char> log = std::vector<char>(1 << 16);
  int64_t recorded = 0;
};

void Read(pa_stream* stream, size_t, void* data) {
  auto& clock = *static_cast<Clock*>(data);
  const void* samples = nullptr;
  size_t bytes = 0;
  while (pa_stream_readable_size(stream) > 0 && pa_stream_peek(stream, &samples, &bytes) == 0 &&
         bytes > 0) {
    const int64_t count = static_cast<int64_t>(bytes / sizeof(int16_t));
    if (samples != nullptr) {
      std::fwrite(samples, sizeof(int16_t), static_cast<size_t>(count), clock.recording);
    } else {  // a hole: silence
      const std::vector<int16_t> silence(static_cast<size_t>(count));
      std::fwrite(silence.data(), sizeof(int16_t), silence.size(), clock.recording);
    }
    pa_stream_drop(stream);
    pa_usec_t playing_us = 0;
    if (pa_stream_get_time(stream, &playing_us) == 0) {
      std::printf("capture %lld %lld %lld %lld\n", static_cast<long long>(clock.recorded),
                  static_cast<long long>(count), static_cast<long long>(MonotonicNs()),
                  static_cast<long long>(playing_us * Rate / 1000000));
    }
    clock.recorded += count;
  }
}

void ContextChanged(pa_context* context, void* data) {
  auto& clock = *static_cast<Clock*>(data);
  const pa_context_state_t state = pa_context_get_state(context);
  if (state == PA_CONTEXT_FAILED || state == PA_CONTEXT_TERMINATED) {
    pa_mainloop_quit(clock.loop, 1);
    return;
  }
  if (state != PA_CONTEXT_READY || clock.stream != nullptr) return;
  const pa_sample_spec format = {PA_SAMPLE_S16LE, Rate, 1};
  clock.stream = pa_stream_new(context, "corvane-sink-clock-monitor", &format, nullptr);
  pa_stream_set_read_callback(clock.stream, Read, &clock);
  pa_buffer_attr attributes{};
  attributes.maxlength = static_cast<uint32_t>(-1);
  attributes.fragsize = FragmentBytes;
  const auto flags =
      static_cast<pa_stream_flags_t>(PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE);
  pa_stream_connect_record(clock.stream, clock.source.c_str(), &attributes, flags);
}

void StandardInput(pa_mainloop_api*, pa_io_event*, int fd, pa_io_event_flags_t, void* data) {
  char line[256];
  if (read(fd, line, sizeof line) <= 0) pa_mainloop_quit(static_cast<Clock*>(data)->loop, 0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: corvane-bench-pulse-sink-clock SINK RECORDING\n");
    return 2;
  }
  Clock clock;
  clock.source = std::string(argv[1]) + ".monitor";
  clock.recording = std::fopen(argv[2], "wb");
  if (clock.recording == nullptr) {
    std::perror(argv[2]);
    return 1;
  }
  std::setvbuf(stdout, clock.log.data(), _IOFBF, clock.log.size());
  clock.loop = pa_mainloop_new();
  pa_mainloop_api* api = pa_mainloop_get_api(clock.loop);
  pa_context* context = pa_context_new(api, "corvane-sink-clock");
  pa_context_set_state_callback(context, ContextChanged, &clock);
  pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr);
  api->io_new(api, STDIN_FILENO, PA_IO_EVENT_INPUT, StandardInput, &clock);
  int result = 0;
  pa_mainloop_run(clock.loop, &result);
  if (clock.stream != nullptr) pa_stream_unref(clock.stream);
  pa_context_disconnect(context);
  pa_context_unref(context);
  pa_mainloop_free(clock.loop);
  std::fclose(clock.recording);
  std::fflush(stdout);  // before the log's buffer goes
  return result;
}
