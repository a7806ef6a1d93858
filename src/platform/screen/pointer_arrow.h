// The mouse pointer the driver draws over the screen: a small arrow, black outline, white inside,
// its tip on the pointer's position. It goes onto the presented picture, never into the
// framebuffer, so the game never sees it.
#pragma once

#include <cstdint>
#include <span>

inline constexpr int PointerArrowWidth = 11;
inline constexpr int PointerArrowHeight = 17;
inline constexpr uint32_t PointerOutline = 0xFF000000;  // ARGB
inline constexpr uint32_t PointerFill = 0xFFFFFFFF;

// Draws the arrow with its tip at (x, y) onto ARGB pixels of `width` x `height`, rows `pitch`
// pixels apart, clipped to them.
void DrawPointerArrow(std::span<uint32_t> pixels, int pitch, int width, int height, int x, int y);
