/*
 * Keeps the list of open SDL controllers in step with the added and removed events, and turns
 * button presses into key codes. Update makes SDL queue those events, and the caller hands them to
 * Take. Whenever the list changes, WatchDevices gives the DeviceWatch the full set of paths, so
 * that its thread wakes the event wait for the next Update.
 */
#include "platform/sdl/game_controllers.h"

#include <string>

#include "platform/sdl/key_map.h"

GameControllers::~GameControllers() {
  Close();
}

void GameControllers::Open() {
  if (open_) return;
  // Buttons by their place, as the browser's standard gamepad has them, not by their labels.
  SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
  // SDL's own event pump would poll an open joystick every millisecond.
  SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;  // played without controllers
  open_ = true;
  watch_ = std::make_unique<DeviceWatch>();
}

void GameControllers::Close() {
  if (!open_) return;
  // The watch goes first, which joins its thread; the controllers must be closed before their
  // subsystem quits.
  watch_.reset();
  for (SDL_GameController* controller : controllers_) SDL_GameControllerClose(controller);
  controllers_.clear();
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  open_ = false;
}

void GameControllers::Update() {
  if (open_) SDL_GameControllerUpdate();
}

bool GameControllers::Take(const SDL_Event& event, KeyCodes& codes) {
  // Cleared first, so that an event taken without a button press leaves no old codes with the
  // caller.
  codes = {};
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      Add(event.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      Remove(event.cdevice.which);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
      codes = MapControllerButton(event.cbutton.button);
      return true;
    default:
      // Taking the wake-up clears its pending flag; if it never came here, no further one would be
      // pushed.
      return watch_ != nullptr && watch_->TakeWake(event);
  }
}

// SDL gives a device index when a controller is added but an instance id when it is removed, so
// the two are not interchangeable.
void GameControllers::Add(int device_index) {
  SDL_GameController* controller = SDL_GameControllerOpen(device_index);
  if (controller == nullptr) return;
  // SDL tells of the controllers already in at the start, and a controller may come twice.
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  for (SDL_GameController* known : controllers_) {
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(known)) == id) {
      // SDL counts the opens of one controller, so this close only undoes the second open and the
      // known one stays usable.
      SDL_GameControllerClose(controller);
      return;
    }
  }
  controllers_.push_back(controller);
  WatchDevices();
}

void GameControllers::Remove(SDL_JoystickID id) {
  std::erase_if(controllers_, [id](SDL_GameController* controller) {
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)) != id) return false;
    SDL_GameControllerClose(controller);
    return true;
  });
  WatchDevices();
}

void GameControllers::WatchDevices() {
  std::vector<std::string> paths;
  for (SDL_GameController* controller : controllers_) {
    if (const char* path = SDL_GameControllerPath(controller)) paths.emplace_back(path);
  }
  watch_->Watch(std::move(paths));
}
