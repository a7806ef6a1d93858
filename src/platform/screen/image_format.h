// Our own formats for the display driver and the stroked fonts that are built into the program.
// The build-time generator encodes them and the kernel's registration decodes them, both through
// this one header, so the layout is written down once.
//
// Every image, little-endian:
//   signature (4 bytes) · image size (u32, the whole image) · banner length (u8) · banner ·
//   body · CRC-32 of everything before it (u32)
// Driver body:
//   driver code (i16) · mode count (u8) · per mode: number (i16), width, height, colours (u16) ·
//   palette: 16 colours of r, g, b (u8)
// Stroked font body:
//   name (4 bytes) · first code (u8) · glyph count (u8) · height (u8, font units from the top
//   line to the bottom line) · per glyph: advance (u8), point count (u16) · then every glyph's
//   points in turn, 3 bytes each: pen (0 move, 1 draw), x (i8, from the glyph's left edge),
//   y (i8, from the font's top line, 0 to height)
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view DriverSignature = "FBGD";
inline constexpr std::string_view DriverBanner = "BGI Device Driver (EGAVGA) 3.00 - Jul 15 1992";
inline constexpr std::string_view FontSignature = "FBSF";
inline constexpr std::string_view FontBanner = "BGI Stroked Font V1.1 - Jun 5, 1989";

struct DisplayMode {
  int16_t number;
  uint16_t width, height, colours;
  bool operator==(const DisplayMode&) const = default;
};

struct DriverData {
  int16_t driver;
  std::vector<DisplayMode> modes;
  std::array<uint32_t, 16> palette;  // 0xRRGGBB
  bool operator==(const DriverData&) const = default;
};

struct StrokePoint {
  bool draw;  // a line from the previous point; otherwise the pen moves there
  int8_t x, y;
  bool operator==(const StrokePoint&) const = default;
};

struct StrokeGlyph {
  uint8_t advance;
  std::vector<StrokePoint> points;
  bool operator==(const StrokeGlyph&) const = default;
};

struct StrokeFontData {
  std::string name;  // four letters
  uint8_t first_code;
  uint8_t height;
  std::vector<StrokeGlyph> glyphs;  // codes first_code, first_code + 1, ...
  bool operator==(const StrokeFontData&) const = default;
};

// CRC-32 (the polynomial of zip and PNG).
uint32_t Crc32(std::span<const uint8_t> bytes);

std::vector<uint8_t> EncodeDriverImage(const DriverData& driver);
std::vector<uint8_t> EncodeFontImage(const StrokeFontData& font);

// Nothing when the image is damaged: wrong signature, size, banner or check, or a body that does
// not hold together.
std::optional<DriverData> DecodeDriverImage(std::span<const uint8_t> image);
std::optional<StrokeFontData> DecodeFontImage(std::span<const uint8_t> image);
