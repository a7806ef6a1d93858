// Stroked fonts from the Hershey fonts, in James Hurt's text format (.jhf).
#pragma once

#include <string>

#include "platform/screen/image_format.h"

// Reads the glyphs of ASCII 32-126 (the file's first 95) as the font `name`, in Hershey units:
// x from each glyph's left edge, y from the top line of the font. Throws std::runtime_error when
// the file cannot be read or does not hold those glyphs.
StrokeFontData ReadHersheyFont(const std::string& path, const std::string& name);
