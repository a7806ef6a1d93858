// corvane-icons FOLDER SIZE...: the desktop icons, drawn by the game's own routines on the test
// host: a spade as the reels show it, dark grey in a sunken reel window on the machine's
// light-grey face with its raised edge. One 16 x 16 picture, enlarged pixel by pixel to each size
// (a multiple of 16) as FOLDER/SIZE.png.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/headless/headless_host.h"
#include "platform/png/png_image.h"
#include "platform/screen/graphics.h"
#include "state/game_state.h"
#include "toolkit/graphics_startup.h"
#include "toolkit/panels.h"

namespace {

constexpr int Side = 16;

void DrawIcon() {
  SetFillPattern(SolidFill, 7);
  Bar(0, 0, Side - 1, Side - 1);
  DrawBevel(0, 0, Side - 1, Side - 1, Raised);
  DrawBevel(2, 2, 10, 11, Pressed);
  SetColor(8);
  OutTextXY(4, 4, std::string(1, static_cast<char>(Spade)));
}

std::vector<uint8_t> Enlarged(int side) {
  const int scale = side / Side;
  std::vector<uint8_t> pixels(static_cast<size_t>(side) * side);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      pixels[static_cast<size_t>(y) * side + x] = GetPixel(x / scale, y / scale);
    }
  }
  return pixels;
}

bool WriteIcon(const std::filesystem::path& folder, int side) {
  const std::filesystem::path path = folder / (std::to_string(side) + ".png");
  std::FILE* file = std::fopen(path.c_str(), "wb");
  bool written = file != nullptr && WriteIndexedPng(file, side, side, Enlarged(side));
  if (file != nullptr) written = std::fclose(file) == 0 && written;
  if (!written) std::cerr << "corvane-icons: cannot write " << path.string() << "\n";
  return written;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> sides;
  for (int i = 2; i < argc; ++i) sides.push_back(std::atoi(argv[i]));
  const auto whole = [](int side) { return side > 0 && side % Side == 0; };
  if (sides.empty() || !std::ranges::all_of(sides, whole)) {
    std::cerr << "usage: corvane-icons FOLDER SIZE... (each size a multiple of 16)\n";
    return 2;
  }
  HeadlessHost host;
  SetHost(&host);
  try {
    StartGraphics();
  } catch (const ProgramExit& exit) {
    return exit.code;
  }
  DrawIcon();
  for (const int side : sides) {
    if (!WriteIcon(argv[1], side)) return 1;
  }
  return 0;
}
