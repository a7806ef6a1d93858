// A fixture for tests that run game code on the headless host: the machine powered on, the host
// installed and the screen opened as start-up opens it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/power_on.h"
#include "platform/console.h"
#include "platform/headless/headless_host.h"
#include "platform/host/host.h"
#include "platform/host/machine.h"
#include "platform/screen/graphics.h"

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Registers the built-in images and opens the screen, as StartGraphics does.
  void OpenScreen();
  // The whole screen in one colour, so that what a routine leaves untouched shows.
  void FillScreen(int colour);
  // Runs `body` until the script is used up; returns the exit code when the program ended, or
  // -1 when the script ran out first.
  template <typename F>
  int RunUntilScriptEnds(F body) {
    try {
      body();
    } catch (const ScriptExhausted&) {
      return -1;
    } catch (const ProgramExit& exit) {
      return exit.code;
    }
    return -2;
  }
  // Takes the keys still queued, in order.
  static std::vector<uint8_t> DrainKeys() {
    std::vector<uint8_t> keys;
    while (!Keys().Empty()) keys.push_back(Keys().Pop());
    return keys;
  }
  // Every tone change since the reset, stamped in game microseconds.
  std::vector<ToneChange> Tones() const { return Speaker().History(); }

  HeadlessHost host;
};
