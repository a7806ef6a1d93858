// A game controller in the real desktop host, through SDL's virtual joystick: every button of
// the one mapping gives the keyboard's key through the input seam (so a recording keeps it), a
// controller plugged in mid-game is taken and one pulled out let go.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/host/host.h"
#include "platform/host/machine.h"
#include "platform/input/pad_buttons.h"
#include "platform/platform.h"
#include "platform/recording/recording.h"
#include "platform/sdl/sdl_host.h"

namespace {

struct ControllerCase {
  SDL_GameControllerButton button;
  std::vector<uint8_t> codes;
};

const ControllerCase ControllerCases[] = {
    {SDL_CONTROLLER_BUTTON_A, {' '}},          {SDL_CONTROLLER_BUTTON_B, {27}},
    {SDL_CONTROLLER_BUTTON_X, {'1'}},          {SDL_CONTROLLER_BUTTON_Y, {'2'}},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, {'3'}}, {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, {'4'}},
    {SDL_CONTROLLER_BUTTON_BACK, {';'}},       {SDL_CONTROLLER_BUTTON_START, {'y'}},
    {SDL_CONTROLLER_BUTTON_GUIDE, {}},         {SDL_CONTROLLER_BUTTON_DPAD_UP, {}},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, {}},
};

class VirtualController : public ::testing::Test {
 protected:
  void SetUp() override {
    // An explicit driver: the host accepts a window nobody sees when it is asked for.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // That window never has the focus, and SDL passes a controller on only to a window with it.
    setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    PowerOnMachine();
    SetHost(&host);
    std::string why;
    ASSERT_TRUE(host.OpenScreen(why)) << why;
  }
  void TearDown() override {
    Unplug();
    RecordTo(nullptr);
    host.CloseScreen();
    SetHost(nullptr);
  }

  void PlugIn() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    device = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device, 0) << SDL_GetError();
    joystick = SDL_JoystickOpen(device);
    ASSERT_NE(joystick, nullptr) << SDL_GetError();
    host.Pump(false);
  }
  void Unplug() {
    if (joystick == nullptr) return;
    SDL_JoystickClose(joystick);
    SDL_JoystickDetachVirtual(device);
    joystick = nullptr;
    host.Pump(false);
  }
  void Press(SDL_GameControllerButton button) {
    SDL_JoystickSetVirtualButton(joystick, button, 1);
    host.Pump(false);
    SDL_JoystickSetVirtualButton(joystick, button, 0);
    host.Pump(false);
  }
  std::vector<uint8_t> TakeCodes() {
    std::vector<uint8_t> codes;
    while (!Keys().Empty()) codes.push_back(Keys().Pop());
    return codes;
  }

  SdlHost host;
  int device = -1;
  SDL_Joystick* joystick = nullptr;
};

TEST_F(VirtualController, EachButtonGivesTheKeyOfTheOneMapping) {
  PlugIn();
  for (const ControllerCase& c : ControllerCases) {
    SCOPED_TRACE(SDL_GameControllerGetStringForButton(c.button));
    Press(c.button);
    EXPECT_EQ(TakeCodes(), c.codes);
  }
  // The table the browser shares says the same.
  EXPECT_EQ(PadCodes(PadButton::South), (KeyCodes{KeyCodes::Kind::Plain, ' '}));
}

TEST_F(VirtualController, IsTakenWhenPluggedInAndLetGoWhenPulledOut) {
  PlugIn();
  Press(SDL_CONTROLLER_BUTTON_X);
  Unplug();
  PlugIn();
  Press(SDL_CONTROLLER_BUTTON_Y);
  EXPECT_EQ(TakeCodes(), (std::vector<uint8_t>{'1', '2'}));
}

TEST_F(VirtualController, ARecordingKeepsItsButtonsAsKeys) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  RecordTo(file);
  PlugIn();
  Press(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
  ASSERT_EQ(TakeCodes(), (std::vector<uint8_t>{'4'}));
  RecordTaken(ReadClock());
  std::fflush(file);
  std::rewind(file);
  std::string text(4096, '\0');
  text.resize(std::fread(text.data(), 1, text.size(), file));
  EXPECT_NE(text.find(" key 52\n"), std::string::npos) << text;
}

}  // namespace
