// Files written whole: under a temporary name beside the final one, then renamed, so that no one
// ever finds a half-written file under the final name and a failed write leaves nothing.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <system_error>

// What to do when a file already has the final name.
enum class ExistingFile { Replace, Keep };

// Writes `path` through `write`, which fills the file it is given and returns false when that
// fails (errno saying why). Returns the error: none when the file stands whole under its name;
// with ExistingFile::Keep, file_exists when the name was taken, and that file stays as it was.
std::error_code WriteWholeFile(const std::filesystem::path& path, ExistingFile existing,
                               const std::function<bool(std::FILE*)>& write);
