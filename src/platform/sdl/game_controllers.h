// The game controllers plugged in: opened as SDL finds them, let go when they are pulled out,
// without a word either way; their buttons reach the game as the keyboard's keys (see
// platform/input/pad_buttons.h). SDL reads them when Update asks, woken by a DeviceWatch, so an
// idle game with a controller in costs no more than one without.
#pragma once

#include <SDL.h>

#include <memory>
#include <vector>

#include "platform/input/pc_keys.h"
#include "platform/sdl/device_watch.h"

class GameControllers {
 public:
  GameControllers() = default;
  ~GameControllers();
  GameControllers(const GameControllers&) = delete;
  GameControllers& operator=(const GameControllers&) = delete;

  // With the window: SDL's game controller subsystem, and the watch on their devices.
  void Open();
  void Close();
  // Before the desktop's events are taken: SDL reads the controllers and queues their events.
  void Update();
  // One of their events: true when it was theirs. A button pressed gives `codes`.
  bool Take(const SDL_Event& event, KeyCodes& codes);

 private:
  void Add(int device_index);
  void Remove(SDL_JoystickID id);
  void WatchDevices();

  bool open_ = false;
  std::vector<SDL_GameController*> controllers_;
  std::unique_ptr<DeviceWatch> watch_;
};
