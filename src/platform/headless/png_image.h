// Screens as PNG files: 640 x 480, one palette index per pixel, the 16 colours as the PNG palette.
#pragma once

#include <optional>
#include <string>

#include "platform/graphics.h"

// Returns false (and says why in `error`) when the file cannot be written.
bool WriteScreenPng(const std::string& path, const Framebuffer& pixels, std::string& error);
// A screen written by WriteScreenPng; nothing when the file is missing or not such a screen.
std::optional<Framebuffer> ReadScreenPng(const std::string& path);
