/*
 * Stamps a small character picture onto a finished ARGB frame, cell by cell, leaving the pixels
 * under blank cells as they were. The drawing loop indexes the rows unchecked and relies on the
 * compile-time width test.
 */
#include "platform/screen/pointer_arrow.h"

#include <array>
#include <string_view>

namespace {

// 'X' outline, 'o' inside, blank clear. The tip is the top-left corner.
// clang-format off
constexpr std::array<std::string_view, PointerArrowHeight> Arrow = {
    "X          ",
    "XX         ",
    "XoX        ",
    "XooX       ",
    "XoooX      ",
    "XooooX     ",
    "XoooooX    ",
    "XooooooX   ",
    "XoooooooX  ",
    "XooooooooX ",
    "XoooooXXXXX",
    "XooXooX    ",
    "XoX XooX   ",
    "XX  XooX   ",
    "     XooX  ",
    "     XooX  ",
    "      XX   ",
};
// clang-format on
static_assert(
    [] {
      // The array type fixes only the number of rows; a missing row would be an empty view and
      // fail here too.
      for (const std::string_view row : Arrow) {
        if (row.size() != PointerArrowWidth) return false;
      }
      return true;
    }(),
    "every row of the arrow is as wide as the arrow");

}  // namespace

void DrawPointerArrow(std::span<uint32_t> pixels, int pitch, int width, int height, int x, int y) {
  for (int row = 0; row < PointerArrowHeight; ++row) {
    const int py = y + row;
    if (py < 0 || py >= height) continue;
    for (int col = 0; col < PointerArrowWidth; ++col) {
      const int px = x + col;
      const char cell = Arrow[row][col];
      // Clipping by cell keeps the visible part: a tip at x = -3 still shows columns 3 to 10.
      if (px < 0 || px >= width || cell == ' ') continue;
      pixels[static_cast<std::size_t>(py) * pitch + px] =
          cell == 'X' ? PointerOutline : PointerFill;
    }
  }
}
