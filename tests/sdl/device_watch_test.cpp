#include "platform/sdl/device_watch.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// A device file stand-in: a FIFO the test writes to as a controller would.
class WatchedDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    std::string pattern = (fs::temp_directory_path() / "corvane-devices-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    device = (folder / "event0").string();
    ASSERT_EQ(mkfifo(device.c_str(), 0600), 0);
  }
  void TearDown() override {
    if (writer >= 0) close(writer);
    fs::remove_all(folder);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
  }

  // Whether the watch's wake-up comes within a slow machine's while; it is taken if so.
  bool Woken(DeviceWatch& watch) {
    const Uint64 until = SDL_GetTicks64() + 10000;
    SDL_Event event;
    while (SDL_GetTicks64() < until) {
      while (SDL_PollEvent(&event) != 0) {
        if (watch.TakeWake(event)) return true;
      }
      SDL_Delay(5);
    }
    return false;
  }
  // Nothing comes in a while: what a watch that wakes for nothing would fail.
  bool Quiet(DeviceWatch& watch) {
    SDL_Delay(300);
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
      if (watch.TakeWake(event)) return false;
    }
    return true;
  }

  fs::path folder;
  std::string device;
  int writer = -1;
};

TEST_F(WatchedDevice, WakesOnceForWhatTheDeviceSaysAndLetsAPulledDeviceGo) {
  DeviceWatch watch;
  watch.Watch({device});
  writer = open(device.c_str(), O_WRONLY);
  ASSERT_GE(writer, 0);
  EXPECT_TRUE(Quiet(watch));
  // Many events before the game takes the wake-up: one wake-up.
  for (int i = 0; i < 3; ++i) ASSERT_EQ(write(writer, "abcdefgh", 8), 8);
  EXPECT_TRUE(Woken(watch));
  EXPECT_TRUE(Quiet(watch));
  ASSERT_EQ(write(writer, "x", 1), 1);
  EXPECT_TRUE(Woken(watch));
  // Pulled out: one wake-up, and no more waiting on it.
  close(writer);
  writer = -1;
  EXPECT_TRUE(Woken(watch));
  EXPECT_TRUE(Quiet(watch));
}

TEST_F(WatchedDevice, ANewListReplacesTheOld) {
  DeviceWatch watch;
  watch.Watch({device});
  writer = open(device.c_str(), O_WRONLY);  // returns once the watch has it open
  ASSERT_GE(writer, 0);
  watch.Watch({});
  // Once the watch has let it go, the FIFO has no reader: a write fails.
  const auto old_handler = signal(SIGPIPE, SIG_IGN);
  const Uint64 until = SDL_GetTicks64() + 10000;
  bool let_go = false;
  while (!let_go && SDL_GetTicks64() < until) {
    let_go = write(writer, "x", 1) < 0 && errno == EPIPE;
    SDL_Delay(5);
  }
  signal(SIGPIPE, old_handler);
  EXPECT_TRUE(let_go);
  // What it said before it was let go may have woken the wait once; nothing after.
  Quiet(watch);
  EXPECT_TRUE(Quiet(watch));
}

}  // namespace
