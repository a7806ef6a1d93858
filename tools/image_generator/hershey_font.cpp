#include "image_generator/hershey_font.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <string_view>

namespace {

constexpr int FirstCode = 32;
constexpr int GlyphCount = 95;

// One glyph as the file has it: its left and right edges and its points in Hershey coordinates
// (each a letter, 'R' being 0), with pen-ups between strokes.
struct HersheyGlyph {
  int left = 0, right = 0;
  std::vector<StrokePoint> points;  // x and y still in file coordinates
};

int Coordinate(char c) {
  return c - 'R';
}

// A record: glyph number (5 columns), vertex count (3 columns, the edge pair included), then two
// letters per vertex; a vertex " R" lifts the pen. Long records run on over several lines.
HersheyGlyph ParseRecord(std::string_view record, const std::string& path) {
  const int vertices = std::stoi(std::string(record.substr(5, 3)));
  const std::string_view pairs = record.substr(8);
  if (vertices < 1 || pairs.size() != 2u * vertices) {
    throw std::runtime_error(path + ": malformed glyph record");
  }
  HersheyGlyph glyph{Coordinate(pairs[0]), Coordinate(pairs[1]), {}};
  bool pen_down = false;
  for (int v = 1; v < vertices; ++v) {
    const char x = pairs[2 * v], y = pairs[2 * v + 1];
    if (x == ' ' && y == 'R') {
      pen_down = false;
      continue;
    }
    glyph.points.push_back(
        {pen_down, static_cast<int8_t>(Coordinate(x)), static_cast<int8_t>(Coordinate(y))});
    pen_down = true;
  }
  return glyph;
}

std::vector<HersheyGlyph> ReadRecords(const std::string& path) {
  std::ifstream file(path);
  if (!file) {
    throw std::runtime_error(path +
                             " cannot be read: install the Debian package hershey-fonts-data");
  }
  std::vector<HersheyGlyph> glyphs;
  std::string record, line;
  while (glyphs.size() < GlyphCount && std::getline(file, line)) {
    record += line;
    if (record.size() < 8) continue;
    const std::size_t wanted = 8 + 2 * std::stoul(record.substr(5, 3));
    if (record.size() < wanted) continue;
    glyphs.push_back(ParseRecord(record, path));
    record.clear();
  }
  if (glyphs.size() < GlyphCount) throw std::runtime_error(path + " holds fewer than 95 glyphs");
  return glyphs;
}

}  // namespace

StrokeFontData ReadHersheyFont(const std::string& path, const std::string& name) {
  const std::vector<HersheyGlyph> glyphs = ReadRecords(path);
  int top = std::numeric_limits<int>::max(), bottom = std::numeric_limits<int>::min();
  for (const HersheyGlyph& glyph : glyphs) {
    for (const StrokePoint& p : glyph.points) {
      top = std::min<int>(top, p.y);
      bottom = std::max<int>(bottom, p.y);
    }
  }
  StrokeFontData font{name, FirstCode, static_cast<uint8_t>(bottom - top), {}};
  for (const HersheyGlyph& glyph : glyphs) {
    StrokeGlyph& out = font.glyphs.emplace_back();
    out.advance = static_cast<uint8_t>(glyph.right - glyph.left);
    for (const StrokePoint& p : glyph.points) {
      out.points.push_back(
          {p.draw, static_cast<int8_t>(p.x - glyph.left), static_cast<int8_t>(p.y - top)});
    }
  }
  return font;
}
