#include "image_generator/console_font.h"

#include <zlib.h>

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string_view>

namespace {

// The characters of code page 437 as the PC shows them: 1-31 and 127 are pictures, not controls.
constexpr std::u32string_view Pictures1To31 = U"☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
constexpr std::u32string_view Codes127To255 =
    U"⌂"
    U"ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒ"        // 128-159
    U"áíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"        // 160-191
    U"└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"        // 192-223
    U"αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";  // 224-255
// CodePage437Character indexes both tables without a bounds check, so their lengths must match the
// code ranges: 127 reads index 0 and 255 reads index 128.
static_assert(Pictures1To31.size() == 31 && Codes127To255.size() == 129);

// The character that a code shows; 0 for code 0, which shows nothing.
char32_t CodePage437Character(int code) {
  if (code == 0) return 0;
  if (code < 32) return Pictures1To31[code - 1];
  if (code < 127) return static_cast<char32_t>(code);
  return Codes127To255[code - 127];
}

std::vector<uint8_t> ReadGzipFile(const std::string& path) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) {
    throw std::runtime_error(path +
                             " cannot be read: install the Debian package console-setup-linux");
  }
  std::vector<uint8_t> bytes;
  uint8_t buffer[4096];
  int got;
  while ((got = gzread(file, buffer, sizeof buffer)) > 0)
    bytes.insert(bytes.end(), buffer, buffer + got);
  gzclose(file);
  // got still holds the last gzread result: 0 at the end of the data, negative on an error.
  // Testing it after gzclose means the throw leaks no handle.
  if (got < 0) throw std::runtime_error(path + " is not a readable gzip file");
  return bytes;
}

struct PsfFont {
  std::vector<BitmapGlyph> glyphs;
  std::map<char32_t, int> glyph_of;  // from the Unicode table
};

// PSF1: magic 36 04, mode (bit 0: 512 glyphs, bit 1: Unicode table), glyph height, the glyphs,
// then per glyph its characters (u16) up to FFFF; after an FFFE come sequences, which we skip.
PsfFont ParsePsf1(const std::vector<uint8_t>& bytes, const std::string& path) {
  if (bytes.size() < 4 || bytes[0] != 0x36 || bytes[1] != 0x04) {
    throw std::runtime_error(path + " is not a PSF1 font");
  }
  const int count = (bytes[2] & 1) ? 512 : 256;
  const bool has_table = bytes[2] & 2;
  if (bytes[3] != DefaultGlyphSize || !has_table) {
    throw std::runtime_error(path + " is not an 8 x 8 font with a Unicode table");
  }
  std::size_t pos = 4;
  // Claims the next n bytes and returns where they start. It throws before pos passes the end, so
  // callers may index what they claimed.
  const auto take = [&](std::size_t n) {
    if (pos + n > bytes.size()) throw std::runtime_error(path + " is cut short");
    const std::size_t at = pos;
    pos += n;
    return at;
  };
  PsfFont font;
  font.glyphs.resize(count);
  for (BitmapGlyph& glyph : font.glyphs) {
    const std::size_t at = take(DefaultGlyphSize);
    std::copy(bytes.begin() + at, bytes.begin() + at + DefaultGlyphSize, glyph.begin());
  }
  for (int index = 0; index < count; ++index) {
    // Starts afresh for each glyph; once set, it holds until FFFF, so the parts of sequences are
    // never mapped as single characters.
    bool in_sequence = false;
    for (;;) {
      const std::size_t at = take(2);
      // Low byte first: 3A 26 gives 0x263A, the character of code 1.
      const char32_t value = bytes[at] | bytes[at + 1] << 8;
      if (value == 0xFFFF) break;
      if (value == 0xFFFE) in_sequence = true;
      // emplace keeps an existing entry, so the first glyph listing a character wins.
      if (!in_sequence) font.glyph_of.emplace(value, index);
    }
  }
  return font;
}

}  // namespace

CodePage437Glyphs ReadCodePage437Glyphs(const std::string& path) {
  const PsfFont font = ParsePsf1(ReadGzipFile(path), path);
  CodePage437Glyphs result;
  // Code 0 is skipped: its glyph stays blank and is not reported missing.
  for (int code = 1; code < 256; ++code) {
    const auto found = font.glyph_of.find(CodePage437Character(code));
    if (found == font.glyph_of.end()) {
      result.missing.push_back(code);
    } else {
      result.glyphs[code] = font.glyphs[found->second];
    }
  }
  return result;
}
