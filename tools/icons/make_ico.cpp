// corvane-ico OUT.ico SIZE.png...: the Windows icon, the desktop icons' PNGs side by side in one
// .ico file (Windows Vista and later read PNG entries as they are). Each PNG is square, its side
// read from its header; 256 is written as 0, as the format asks.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

void Put16(Bytes& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(Bytes& out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

// The PNG's width from its IHDR chunk (big-endian at byte 16); 0 for anything else.
uint32_t PngSide(const Bytes& png) {
  static constexpr uint8_t Signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (png.size() < 24 || !std::equal(std::begin(Signature), std::end(Signature), png.begin())) {
    return 0;
  }
  return uint32_t{png[16]} << 24 | uint32_t{png[17]} << 16 | uint32_t{png[18]} << 8 | png[19];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: corvane-ico OUT.ico SIZE.png...\n";
    return 2;
  }
  std::vector<Bytes> images;
  for (int i = 2; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    images.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const uint32_t side = PngSide(images.back());
    if (side == 0 || side > 256) {
      std::cerr << "corvane-ico: " << argv[i] << " is not a PNG of 1 to 256 pixels\n";
      return 1;
    }
  }
  Bytes out;
  Put16(out, 0);
  Put16(out, 1);  // an icon
  Put16(out, static_cast<uint32_t>(images.size()));
  uint32_t offset = 6 + 16 * static_cast<uint32_t>(images.size());
  for (const Bytes& png : images) {
    const uint32_t side = PngSide(png) % 256;
    out.insert(out.end(), {static_cast<uint8_t>(side), static_cast<uint8_t>(side), 0, 0});
    Put16(out, 1);   // colour planes
    Put16(out, 32);  // bits per pixel
    Put32(out, static_cast<uint32_t>(png.size()));
    Put32(out, offset);
    offset += static_cast<uint32_t>(png.size());
  }
  for (const Bytes& png : images) out.insert(out.end(), png.begin(), png.end());
  std::ofstream file(argv[1], std::ios::binary);
  file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  file.close();
  if (!file) {
    std::cerr << "corvane-ico: cannot write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
