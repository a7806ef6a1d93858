// A PipeWire sink's output on the graph's own clock, for bench/desktop_figures.py: records the
// sink's monitor (48 kHz mono, signed 16-bit) to a file and prints, for every buffer, the monotonic
// time of the graph cycle it came in ("capture FIRST COUNT NOW_NS DELAY"); and plays into the sink
// a reference burst, 50 ms of 1000 Hz, from the first sample of the next cycle whenever a line
// comes on the standard input ("reference NOW_NS DELAY"), so that what the monitor adds to a
// sound's time can be measured. Ends when the standard input does.
//
// Usage: corvane-bench-sink-clock SINK RECORDING
#include <pipewire/pipewire.h>
#include <spa/param/audio/format-utils.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <vector>

namespace {

constexpr int Rate = 48000;
constexpr double BurstHz = 1000;
constexpr int BurstSamples = Rate / 20;
constexpr double BurstLevel = 0.3 * 32767;
// As long a period as the server allows, so that these streams never shorten the graph's quantum:
// it stays the one the game's own stream asks for.
constexpr const char* Latency = "2048/48000";

struct Clock {
  pw_main_loop* loop = nullptr;
  pw_stream* capture = nullptr;
  pw_stream* playback = nullptr;
  std::FILE* recording = nullptr;
  std::vector<char> log = std::vector<char>(1 << 16);
  int64_t recorded = 0;
  std::atomic<bool> burst_wanted = false;
  int burst_left = 0;
};

pw_time TimeOf(pw_stream* stream) {
  pw_time time{};
  pw_stream_get_time_n(stream, &time, sizeof time);
  return time;
}

void Captured(void* data) {
  auto& clock = *static_cast<Clock*>(data);
  pw_buffer* buffer = pw_stream_dequeue_buffer(clock.capture);
  if (buffer == nullptr) return;
  const spa_data& d = buffer->buffer->datas[0];
  if (d.data != nullptr) {
    const uint32_t offset = std::min(d.chunk->offset, d.maxsize);
    const uint32_t size = std::min(d.chunk->size, d.maxsize - offset);
    const uint32_t count = size / sizeof(int16_t);
    const pw_time time = TimeOf(clock.capture);
    std::fwrite(static_cast<const char*>(d.data) + offset, sizeof(int16_t), count, clock.recording);
    std::printf("capture %lld %u %lld %lld\n", static_cast<long long>(clock.recorded), count,
                static_cast<long long>(time.now), static_cast<long long>(time.delay));
    clock.recorded += count;
  }
  pw_stream_queue_buffer(clock.capture, buffer);
}

void Play(void* data) {
  auto& clock = *static_cast<Clock*>(data);
  pw_buffer* buffer = pw_stream_dequeue_buffer(clock.playback);
  if (buffer == nullptr) return;
  spa_data& d = buffer->buffer->datas[0];
  if (d.data != nullptr) {
    const uint32_t most = d.maxsize / sizeof(int16_t);
    const uint32_t count =
        buffer->requested != 0 ? std::min<uint32_t>(buffer->requested, most) : most;
    auto* out = static_cast<int16_t*>(d.data);
    if (clock.burst_left == 0 && clock.burst_wanted.exchange(false)) {
      const pw_time time = TimeOf(clock.playback);
      std::printf("reference %lld %lld\n", static_cast<long long>(time.now),
                  static_cast<long long>(time.delay));
      clock.burst_left = BurstSamples;
    }
    for (uint32_t i = 0; i < count; ++i) {
      const int n = BurstSamples - clock.burst_left;
      out[i] = clock.burst_left == 0
                   ? 0
                   : static_cast<int16_t>(BurstLevel *
                                          std::sin(2 * std::numbers::pi * BurstHz * n / Rate));
      if (clock.burst_left > 0) --clock.burst_left;
    }
    d.chunk->offset = 0;
    d.chunk->stride = sizeof(int16_t);
    d.chunk->size = count * sizeof(int16_t);
  }
  pw_stream_queue_buffer(clock.playback, buffer);
}

void StandardInput(void* data, int fd, uint32_t) {
  auto& clock = *static_cast<Clock*>(data);
  char line[256];
  if (read(fd, line, sizeof line) > 0) {
    clock.burst_wanted = true;
  } else {
    pw_main_loop_quit(clock.loop);
  }
}

pw_stream* Connect(Clock& clock, const char* sink, bool capture, const pw_stream_events* events) {
  const char* name = capture ? "corvane-sink-clock-monitor" : "corvane-sink-clock-reference";
  pw_properties* props =
      pw_properties_new(PW_KEY_NODE_NAME, name, PW_KEY_MEDIA_TYPE, "Audio", PW_KEY_MEDIA_CATEGORY,
                        capture ? "Capture" : "Playback", PW_KEY_TARGET_OBJECT, sink,
                        PW_KEY_NODE_LATENCY, Latency, nullptr);
  if (capture) pw_properties_set(props, PW_KEY_STREAM_CAPTURE_SINK, "true");
  pw_stream* stream =
      pw_stream_new_simple(pw_main_loop_get_loop(clock.loop), name, props, events, &clock);
  uint8_t pod[1024];
  spa_pod_builder builder{};
  spa_pod_builder_init(&builder, pod, sizeof pod);
  spa_audio_info_raw info{};
  info.format = SPA_AUDIO_FORMAT_S16;
  info.rate = Rate;
  info.channels = 1;
  info.position[0] = SPA_AUDIO_CHANNEL_MONO;
  const spa_pod* params[] = {spa_format_audio_raw_build(&builder, SPA_PARAM_EnumFormat, &info)};
  pw_stream_connect(
      stream, capture ? PW_DIRECTION_INPUT : PW_DIRECTION_OUTPUT, PW_ID_ANY,
      static_cast<pw_stream_flags>(PW_STREAM_FLAG_AUTOCONNECT | PW_STREAM_FLAG_MAP_BUFFERS |
                                   PW_STREAM_FLAG_RT_PROCESS),
      params, 1);
  return stream;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: corvane-bench-sink-clock SINK RECORDING\n");
    return 2;
  }
  pw_init(&argc, &argv);
  Clock clock;
  clock.recording = std::fopen(argv[2], "wb");
  if (clock.recording == nullptr) {
    std::perror(argv[2]);
    return 1;
  }
  std::setvbuf(stdout, clock.log.data(), _IOFBF, clock.log.size());
  clock.loop = pw_main_loop_new(nullptr);
  pw_stream_events captured{};
  captured.version = PW_VERSION_STREAM_EVENTS;
  captured.process = Captured;
  pw_stream_events played = captured;
  played.process = Play;
  clock.capture = Connect(clock, argv[1], true, &captured);
  clock.playback = Connect(clock, argv[1], false, &played);
  pw_loop_add_io(pw_main_loop_get_loop(clock.loop), STDIN_FILENO, SPA_IO_IN | SPA_IO_HUP, false,
                 StandardInput, &clock);
  pw_main_loop_run(clock.loop);
  pw_stream_destroy(clock.playback);
  pw_stream_destroy(clock.capture);
  pw_main_loop_destroy(clock.loop);
  std::fclose(clock.recording);
  std::fflush(stdout);  // before the log's buffer goes
  pw_deinit();
  return 0;
}
