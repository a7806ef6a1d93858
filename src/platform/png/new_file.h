// A file made anew for writing, in the system's own terms: posix/new_file.cpp on Linux,
// windows/new_file.cpp on Windows.
#pragma once

#include <cstdio>
#include <filesystem>

// A new file at `path` opened for writing bytes, never one there already nor through a link; or
// nothing, with errno saying why (EEXIST when the name is taken).
std::FILE* CreateNewFile(const std::filesystem::path& path);
