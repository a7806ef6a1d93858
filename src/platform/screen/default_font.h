// DefaultFont: 8 x 8 glyphs in code page 437 order, one byte a row from the top, the leftmost
// pixel in the high bit. The table is generated at build time from the console font Uni2-VGA8.
#pragma once

#include <array>
#include <cstdint>

inline constexpr int DefaultGlyphSize = 8;

using BitmapGlyph = std::array<uint8_t, DefaultGlyphSize>;

extern const std::array<BitmapGlyph, 256> DefaultFontGlyphs;
