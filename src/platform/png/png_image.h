// Pictures as PNG files: one palette index per pixel, the 16 colours of the screen as the PNG
// palette, so a file shows exactly what the screen showed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>

#include "platform/screen/graphics.h"

// A picture of `width` x `height` colour indices, row by row, into a file opened for writing.
// False when it cannot be encoded or written.
bool WriteIndexedPng(std::FILE* file, int width, int height, std::span<const uint8_t> indices);
// The 640 x 480 screen, written whole (see whole_file.h) over any file of that name; false, and why
// in `error`, when it cannot be written.
bool WriteScreenPng(const std::string& path, const Framebuffer& pixels, std::string& error);
// A screen written by WriteScreenPng; nothing when the file is missing or not such a screen.
std::optional<Framebuffer> ReadScreenPng(const std::string& path);
