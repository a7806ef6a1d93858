// The DefaultFont glyphs, taken from a PSF1 console font with a Unicode table.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/screen/default_font.h"

struct CodePage437Glyphs {
  std::array<BitmapGlyph, 256> glyphs{};
  std::vector<int> missing;  // codes whose character the font lacks: left blank
};

// Reads the (gzip-compressed) font at `path`; throws std::runtime_error when it cannot.
CodePage437Glyphs ReadCodePage437Glyphs(const std::string& path);
