// The player's folders on Windows are known folders, wherever the player or an administrator
// moved them, named in UTF-16 as they are, whatever the user's name.
#include <shlobj.h>
#include <windows.h>

#include <cstdlib>

#include "platform/sdl/pictures_folder.h"
#include "platform/sdl/window_settings.h"

namespace fs = std::filesystem;

namespace {

// The known folder `id`; else the folder the environment variable `variable` names, if one is
// given; else nothing.
fs::path KnownFolder(REFKNOWNFOLDERID id, const wchar_t* variable = nullptr) {
  PWSTR folder = nullptr;
  fs::path found;
  if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &folder))) {
    found = folder;
  } else if (const wchar_t* value = variable != nullptr ? _wgetenv(variable) : nullptr) {
    found = value;
  }
  CoTaskMemFree(folder);
  return found;
}

}  // namespace

// The folder Explorer shows as "Pictures"; else the current folder.
fs::path PlayersPicturesFolder() {
  const fs::path found = KnownFolder(FOLDERID_Pictures);
  return found.empty() ? fs::path(".") : found;
}

// The per-user application data folder, %APPDATA%.
fs::path ConfigFolder() {
  return KnownFolder(FOLDERID_RoamingAppData, L"APPDATA");
}

std::tm LocalTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm moment{};
  localtime_s(&moment, &now);
  return moment;
}
