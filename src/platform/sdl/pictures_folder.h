// Where PrintScreen's pictures go and when they are taken, in the desktop's own terms: the XDG
// folders on Linux (xdg_pictures.cpp), the known folders on Windows (windows_known_folders.cpp).
#pragma once

#include <ctime>
#include <filesystem>
#include <string_view>

// Linux: the folder for pictures, found as `xdg-user-dir PICTURES` finds it: XDG_PICTURES_DIR in
// user-dirs.dirs of the configuration folder (`config_home`, the value of XDG_CONFIG_HOME, when
// absolute; else ~/.config); else ~/Pictures; each only when it is a folder that exists. Else the
// current folder.
std::filesystem::path PicturesFolder(std::string_view home, std::string_view config_home);

// The player's folder for pictures: PicturesFolder from the environment on Linux, the Pictures
// known folder on Windows; the current folder when there is none.
std::filesystem::path PlayersPicturesFolder();

// The local time now.
std::tm LocalTimeNow();
