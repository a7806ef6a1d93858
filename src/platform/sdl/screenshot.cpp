#include "platform/sdl/screenshot.h"

#include <cstdio>
#include <system_error>

#include "platform/png/png_image.h"
#include "platform/png/whole_file.h"
#include "platform/program_name.h"
#include "platform/sdl/pictures_folder.h"

namespace fs = std::filesystem;

std::string ScreenshotName(const std::tm& moment, int attempt) {
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H-%M-%S", &moment);
  // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "-" + std::to_string(...).
  std::string name = "corvane-";
  name += stamp;
  if (attempt > 1) {
    name += '-';
    name += std::to_string(attempt);
  }
  name += ".png";
  return name;
}

std::optional<fs::path> SaveScreenshot(const Framebuffer& pixels, const fs::path& folder,
                                       const std::tm& moment, std::string& error) {
  for (int attempt = 1;; ++attempt) {
    const fs::path target = folder / ScreenshotName(moment, attempt);
    // Whole or not at all, and never over a file: a name that is taken gives the next one.
    const std::error_code failed = WriteWholeFile(target, ExistingFile::Keep, [&](std::FILE* file) {
      return WriteIndexedPng(file, ScreenWidth, ScreenHeight, pixels);
    });
    if (!failed) return target;
    if (failed == std::errc::file_exists) continue;
    error = "cannot write " + target.string() + ": " + failed.message();
    return std::nullopt;
  }
}

void SaveScreenshotNow() {
  std::string error;
  if (!SaveScreenshot(ScreenPixels(), PlayersPicturesFolder(), LocalTimeNow(), error)) {
    TellUser("cannot save the screen: " + error);
  }
}
