// The files the game reads on its own (its settings, the desktop's list of folders) may be
// anything a player or another program left in their place: a link to /dev/zero, a pipe nobody
// writes, a folder, a file of gigabytes. Each is read only when it is a small regular file, and
// never waited on.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

// The whole of `file` when it is a regular file of at most `largest` bytes; links are followed.
// Nothing when there is no such file (`complaint` then stays empty) or it cannot be had
// (`complaint` says why, naming the file).
std::optional<std::string> ReadSmallFile(const std::filesystem::path& file, std::size_t largest,
                                         std::string& complaint);
