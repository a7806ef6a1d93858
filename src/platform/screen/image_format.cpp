/*
 * Packs driver and font descriptions into checksummed byte images and unpacks them again. Both
 * encoders fill an ImageWriter in field order and end with Finish, which completes the size and
 * appends the check. Both decoders start at OpenImage, which tests the envelope first and then
 * hands back an ImageReader confined to the body. The body carries no field tags, so each decoder
 * has to read in exactly the order its encoder wrote.
 */
#include "platform/screen/image_format.h"

#include <algorithm>

namespace {

// Size of the fixed header fields (signature, image size, banner length) and of the check.
constexpr std::size_t HeaderBytes = 4 + 4 + 1;
constexpr std::size_t CheckBytes = 4;
constexpr std::size_t PointBytes = 3;

class ImageWriter {
 public:
  ImageWriter(std::string_view signature, std::string_view banner) {
    Text(signature);
    U32(0);  // the image size, known at Finish
    U8(static_cast<uint8_t>(banner.size()));
    Text(banner);
  }
  void U8(uint8_t value) { bytes_.push_back(value); }
  void U16(uint16_t value) {
    U8(static_cast<uint8_t>(value));
    U8(static_cast<uint8_t>(value >> 8));
  }
  void U32(uint32_t value) {
    U16(static_cast<uint16_t>(value));
    U16(static_cast<uint16_t>(value >> 16));
  }
  void Text(std::string_view text) { bytes_.insert(bytes_.end(), text.begin(), text.end()); }
  std::vector<uint8_t> Finish() {
    const auto size = static_cast<uint32_t>(bytes_.size() + CheckBytes);
    // The size goes into bytes 4 to 7, right after the four-byte signature, low byte first: 300
    // becomes 2C 01 00 00. It already counts the check still to be appended, and it must be in
    // place before the CRC is taken over it.
    for (int i = 0; i < 4; ++i) bytes_[4 + i] = static_cast<uint8_t>(size >> (8 * i));
    U32(Crc32(bytes_));
    // Moves the buffer out, so a writer can be finished only once.
    return std::move(bytes_);
  }

 private:
  std::vector<uint8_t> bytes_;
};

// Reads a body field by field. Reading past the end yields zeros and marks the body as bad, so
// the decoders check once at the end instead of before every field.
class ImageReader {
 public:
  explicit ImageReader(std::span<const uint8_t> body) : body_(body) {}
  uint8_t U8() {
    if (pos_ >= body_.size()) {
      overrun_ = true;
      return 0;
    }
    return body_[pos_++];
  }
  uint16_t U16() {
    const uint8_t low = U8();
    // The low byte is read in its own statement because the operands of | have no fixed evaluation
    // order.
    return static_cast<uint16_t>(low | U8() << 8);
  }
  uint32_t U32() {
    const uint16_t low = U16();
    return low | uint32_t{U16()} << 16;
  }
  std::string Text(std::size_t length) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i) text.push_back(static_cast<char>(U8()));
    return text;
  }
  // Zero after an overrun, so a truncated body can't pass for one with bytes left.
  std::size_t Remaining() const { return overrun_ ? 0 : body_.size() - pos_; }
  // Every byte read, none missing.
  bool Complete() const { return !overrun_ && pos_ == body_.size(); }

 private:
  std::span<const uint8_t> body_;
  std::size_t pos_ = 0;
  bool overrun_ = false;
};

// Checks what every image carries and returns a reader over its body.
std::optional<ImageReader> OpenImage(std::span<const uint8_t> image, std::string_view signature,
                                     std::string_view banner) {
  // Guarantees that the fixed fields and the check exist, so the offset of the check can't wrap
  // below zero.
  if (image.size() < HeaderBytes + CheckBytes) return std::nullopt;
  ImageReader header(image);
  if (header.Text(signature.size()) != signature) return std::nullopt;
  if (header.U32() != image.size()) return std::nullopt;
  const auto check_at = image.size() - CheckBytes;
  if (ImageReader(image.subspan(check_at)).U32() != Crc32(image.first(check_at))) {
    return std::nullopt;
  }
  const uint8_t banner_length = header.U8();
  // The second test keeps the body's length from wrapping. With the 35-character font banner the
  // body starts at byte 44.
  if (banner_length != banner.size() || HeaderBytes + banner_length > check_at) return std::nullopt;
  if (header.Text(banner_length) != banner) return std::nullopt;
  return ImageReader(
      image.subspan(HeaderBytes + banner_length, check_at - HeaderBytes - banner_length));
}

// A glyph without points passes. Stored y bytes from 128 up decode as negative and are refused.
bool PointsHoldTogether(const StrokeGlyph& glyph, uint8_t height) {
  if (!glyph.points.empty() && glyph.points.front().draw) return false;  // a line from nowhere
  return std::all_of(glyph.points.begin(), glyph.points.end(),
                     [height](const StrokePoint& p) { return p.y >= 0 && p.y <= height; });
}

}  // namespace

uint32_t Crc32(std::span<const uint8_t> bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (const uint8_t byte : bytes) {
    crc ^= byte;
    // Works low bit first. The subtraction gives a mask of all ones when the bit shifted out is 1
    // and zero otherwise, so the polynomial is applied without a branch.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

std::vector<uint8_t> EncodeDriverImage(const DriverData& driver) {
  ImageWriter out(DriverSignature, DriverBanner);
  out.U16(static_cast<uint16_t>(driver.driver));
  out.U8(static_cast<uint8_t>(driver.modes.size()));
  for (const DisplayMode& mode : driver.modes) {
    out.U16(static_cast<uint16_t>(mode.number));
    out.U16(mode.width);
    out.U16(mode.height);
    out.U16(mode.colours);
  }
  for (const uint32_t rgb : driver.palette) {
    // Red first: 0x12AB34 is written as 12, AB, 34.
    for (const int shift : {16, 8, 0}) out.U8(static_cast<uint8_t>(rgb >> shift));
  }
  return out.Finish();
}

std::vector<uint8_t> EncodeFontImage(const StrokeFontData& font) {
  ImageWriter out(FontSignature, FontBanner);
  out.Text(font.name);
  out.U8(font.first_code);
  out.U8(static_cast<uint8_t>(font.glyphs.size()));
  out.U8(font.height);
  // All advances and point counts come before any point, which lets the decoder check the total
  // before it sizes the point lists.
  for (const StrokeGlyph& glyph : font.glyphs) {
    out.U8(glyph.advance);
    out.U16(static_cast<uint16_t>(glyph.points.size()));
  }
  for (const StrokeGlyph& glyph : font.glyphs) {
    for (const StrokePoint& p : glyph.points) {
      out.U8(p.draw ? 1 : 0);
      out.U8(static_cast<uint8_t>(p.x));
      out.U8(static_cast<uint8_t>(p.y));
    }
  }
  return out.Finish();
}

std::optional<DriverData> DecodeDriverImage(std::span<const uint8_t> image) {
  std::optional<ImageReader> in = OpenImage(image, DriverSignature, DriverBanner);
  if (!in) return std::nullopt;
  DriverData driver{static_cast<int16_t>(in->U16()), {}, {}};
  driver.modes.resize(in->U8());
  for (DisplayMode& mode : driver.modes) {
    mode.number = static_cast<int16_t>(in->U16());
    mode.width = in->U16();
    mode.height = in->U16();
    mode.colours = in->U16();
  }
  for (uint32_t& rgb : driver.palette) {
    // Each declarator is a full expression, so the three bytes are read in the order red, green,
    // blue.
    const uint32_t r = in->U8(), g = in->U8(), b = in->U8();
    rgb = r << 16 | g << 8 | b;
  }
  if (!in->Complete() || driver.modes.empty()) return std::nullopt;
  return driver;
}

std::optional<StrokeFontData> DecodeFontImage(std::span<const uint8_t> image) {
  std::optional<ImageReader> in = OpenImage(image, FontSignature, FontBanner);
  if (!in) return std::nullopt;
  StrokeFontData font;
  font.name = in->Text(4);
  font.first_code = in->U8();
  font.glyphs.resize(in->U8());
  font.height = in->U8();
  // The last code must fit in a byte: first code 32 with 224 glyphs just passes, with 225 it
  // fails.
  if (font.first_code + font.glyphs.size() > 256) return std::nullopt;
  std::vector<uint16_t> point_counts;
  std::size_t total_points = 0;
  for (StrokeGlyph& glyph : font.glyphs) {
    glyph.advance = in->U8();
    total_points += point_counts.emplace_back(in->U16());
  }
  // Counts of 5 and 3 points need exactly 24 bytes here. A mismatch is refused before any point
  // list is allocated.
  if (total_points * PointBytes != in->Remaining()) return std::nullopt;
  for (std::size_t i = 0; i < font.glyphs.size(); ++i) {
    StrokeGlyph& glyph = font.glyphs[i];
    glyph.points.resize(point_counts[i]);
    for (StrokePoint& p : glyph.points) {
      const uint8_t pen = in->U8();
      if (pen > 1) return std::nullopt;
      // Braced initialisers run left to right, so x is read before y.
      p = {pen == 1, static_cast<int8_t>(in->U8()), static_cast<int8_t>(in->U8())};
    }
    if (!PointsHoldTogether(glyph, font.height)) return std::nullopt;
  }
  // Still needed after the size test: a glyph table cut short whose counts add up to zero matches
  // a Remaining of 0 and is caught only here.
  if (!in->Complete()) return std::nullopt;
  return font;
}
