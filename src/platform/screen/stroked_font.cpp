/*
 * Measures and draws text made of pen strokes. Both walks look characters up through GlyphFor and
 * add advances in font units, so they skip the same codes and agree on the width.
 */
#include "platform/screen/stroked_font.h"

#include "platform/screen/graphics.h"

namespace {

const StrokeGlyph* GlyphFor(const StrokeFontData& font, char c) {
  // Through unsigned char, since a signed char would make codes above 127 negative.
  const int index = static_cast<unsigned char>(c) - font.first_code;
  if (index < 0 || index >= static_cast<int>(font.glyphs.size())) return nullptr;
  return &font.glyphs[index];
}

// Pen positions are kept in font units across the whole text, so rounding never accumulates.
void DrawGlyph(const StrokeGlyph& glyph, int x, int y, int pen_units) {
  // Placeholders: a glyph must begin with a move, which DecodeFontImage enforces.
  int from_x = 0, from_y = 0;
  for (const StrokePoint& p : glyph.points) {
    const int to_x = x + ScaleStrokeUnits(pen_units + p.x);
    const int to_y = y + ScaleStrokeUnits(p.y);
    if (p.draw) Line(from_x, from_y, to_x, to_y);
    from_x = to_x;
    from_y = to_y;
  }
}

}  // namespace

int ScaleStrokeUnits(int units) {
  // Nearest pixel, halves upwards, for negative units too.
  const int twice = 2 * units + StrokeUnitsPerPixel;
  const int divisor = 2 * StrokeUnitsPerPixel;
  // Division truncates towards zero, so negatives are rounded down by hand: -2 units give twice =
  // -1 and the result -1.
  return twice >= 0 ? twice / divisor : -((-twice + divisor - 1) / divisor);
}

int StrokedTextWidth(const StrokeFontData& font, std::string_view text) {
  int units = 0;
  for (const char c : text) {
    if (const StrokeGlyph* glyph = GlyphFor(font, c)) units += glyph->advance;
  }
  // Rounded once: three advances of 4 units make 4 pixels, not 3.
  return ScaleStrokeUnits(units);
}

void DrawStrokedText(const StrokeFontData& font, int x, int y, std::string_view text) {
  int pen_units = 0;
  for (const char c : text) {
    const StrokeGlyph* glyph = GlyphFor(font, c);
    if (glyph == nullptr) continue;
    DrawGlyph(*glyph, x, y, pen_units);
    pen_units += glyph->advance;
  }
}
