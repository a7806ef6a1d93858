// Text in a registered stroked font: glyph outlines in font units, drawn as lines at the kernel's
// user character scale, top-left of the font's full height at the given point.
#pragma once

#include <string_view>

#include "platform/screen/image_format.h"

// At size 0 one pixel is three font units.
inline constexpr int StrokeUnitsPerPixel = 3;

// Font units to pixels, to the nearest pixel.
int ScaleStrokeUnits(int units);
int StrokedTextWidth(const StrokeFontData& font, std::string_view text);
// Draws with Line, so in the drawing colour and clipped. Codes the font lacks draw nothing and
// take no room.
void DrawStrokedText(const StrokeFontData& font, int x, int y, std::string_view text);
