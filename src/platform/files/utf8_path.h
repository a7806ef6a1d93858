// The game holds every path as UTF-8 text: its command line and its messages are UTF-8 on every
// system. Linux takes those bytes as they are; Windows names files in UTF-16, and its narrow
// functions read bytes in the system's code page, which is UTF-8 only where the program's
// manifest asks it of Windows 10 1903 or later. So paths become the system's through these, and
// files open through the wide functions there (windows_utf8_path.cpp).
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

// The path named by UTF-8 `text`; on Windows a byte that is not UTF-8 stands as U+FFFD.
std::filesystem::path PathFromUtf8(std::string_view text);
// std::fopen, for a path of any name.
std::FILE* OpenFile(const std::filesystem::path& path, const char* mode);

#ifdef _WIN32
// UTF-8 `text` in UTF-16, for the wide functions of Windows.
std::wstring WideFromUtf8(std::string_view text);
#endif
