// The desktop's settings folder.
#pragma once

#include <filesystem>
#include <string_view>

// $XDG_CONFIG_HOME when it is an absolute path, else .config in the home folder when that is one;
// empty when neither is known. On Windows the per-user application data folder (%APPDATA%;
// windows/known_folders.cpp).
std::filesystem::path ConfigFolder();
std::filesystem::path ConfigFolder(std::string_view home, std::string_view config_home);
// Linux: the player's home folder: $HOME when it is an absolute path, else the one the system's
// user database gives; empty when neither is.
std::filesystem::path PlayersHome();
