// Pixel checks for drawing tests, on the live screen or on a snapshot of it.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "platform/screen/default_font.h"
#include "platform/screen/graphics.h"

inline int PixelOf(const Framebuffer& screen, int x, int y) {
  return screen[y * ScreenWidth + x];
}

// Every pixel of the rectangle, both corners included, has `colour`.
inline ::testing::AssertionResult AreaIs(const Framebuffer& screen, int x1, int y1, int x2, int y2,
                                         int colour) {
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      if (PixelOf(screen, x, y) != colour) {
        return ::testing::AssertionFailure()
               << "(" << x << ", " << y << ") is " << PixelOf(screen, x, y) << ", not " << colour;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult AreaIs(int x1, int y1, int x2, int y2, int colour) {
  return AreaIs(ScreenPixels(), x1, y1, x2, y2, colour);
}

// How many pixels of the rectangle have `colour`.
inline int CountOf(const Framebuffer& screen, int x1, int y1, int x2, int y2, int colour) {
  int count = 0;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) count += PixelOf(screen, x, y) == colour ? 1 : 0;
  }
  return count;
}

// Whether DefaultFont puts ink at (x, y) for `text` drawn with its top-left at (left, top).
inline bool GlyphInk(int left, int top, std::string_view text, int x, int y) {
  if (y < top || y >= top + DefaultGlyphSize || x < left) return false;
  const auto index = static_cast<std::size_t>((x - left) / DefaultGlyphSize);
  if (index >= text.size()) return false;
  const BitmapGlyph& glyph = DefaultFontGlyphs[static_cast<uint8_t>(text[index])];
  return (glyph[y - top] & (0x80 >> ((x - left) % DefaultGlyphSize))) != 0;
}

// The text's cells show its glyphs in `ink` on `paper`, as DefaultFont draws it at (x, y).
inline ::testing::AssertionResult TextIs(const Framebuffer& screen, int x, int y,
                                         std::string_view text, int ink, int paper) {
  const int right = x + DefaultGlyphSize * static_cast<int>(text.size()) - 1;
  for (int py = y; py < y + DefaultGlyphSize; ++py) {
    for (int px = x; px <= right; ++px) {
      const int want = GlyphInk(x, y, text, px, py) ? ink : paper;
      if (PixelOf(screen, px, py) != want) {
        return ::testing::AssertionFailure()
               << "\"" << text << "\" at (" << x << ", " << y << "): (" << px << ", " << py
               << ") is " << PixelOf(screen, px, py) << ", not " << want;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult TextIs(int x, int y, std::string_view text, int ink, int paper) {
  return TextIs(ScreenPixels(), x, y, text, ink, paper);
}
