// PrintScreen on the desktop: the game's 640 x 480 screen, through its palette (not the scaled
// window, and without the pointer), as a PNG named for the date and time in the player's pictures
// folder. It is the only file the program ever writes, and it never replaces one.
#pragma once

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/screen/graphics.h"

// The name of a picture taken at `moment`: corvane-2026-12-22-12-34-56.png for the first try,
// then corvane-2026-12-22-12-34-56-2.png, -3 ... for the next ones.
std::string ScreenshotName(const std::tm& moment, int attempt);

// Writes `pixels` into `folder` under the first name for `moment` that no file has. Returns the
// path written; or nothing, with why in `error`, leaving no file behind. The picture is written
// under a hidden name and takes its own once it is whole.
std::optional<std::filesystem::path> SaveScreenshot(const Framebuffer& pixels,
                                                    const std::filesystem::path& folder,
                                                    const std::tm& moment, std::string& error);

// What PrintScreen does: the screen as it stands now, into the player's pictures folder. A
// picture that cannot be written is reported in one line on the standard error.
void SaveScreenshotNow();
