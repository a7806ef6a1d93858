#include <shlobj.h>
#include <windows.h>

#include "platform/os/pictures_folder.h"

namespace fs = std::filesystem;

fs::path PlayersPicturesFolder() {
  PWSTR folder = nullptr;
  fs::path found = ".";
  // The folder Explorer shows as "Pictures", wherever the player or an administrator moved it.
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Pictures, KF_FLAG_DEFAULT, nullptr, &folder))) {
    found = folder;
  }
  CoTaskMemFree(folder);
  return found;
}

std::tm LocalTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm moment{};
  localtime_s(&moment, &now);
  return moment;
}
