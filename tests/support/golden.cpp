/*
 * Judges a drawn screen against a stored PNG, or stores it as the new PNG when the environment
 * asks. MatchesGolden settles that choice first, so an updating run compares nothing. Otherwise
 * one pass of Compare both measures the difference and paints the diff picture, and pictures are
 * written to the working directory only when the check fails.
 */
#include "support/golden.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/png/png_image.h"

namespace {

// In a diff, pixels that differ are light red; the rest keep the golden's shapes in dark grey.
constexpr uint8_t Differs = 12;
// Every matching pixel that is not 0 becomes this one grey, so the diff keeps shapes but not
// colours.
constexpr uint8_t SameLit = 8;
constexpr uint8_t SameBlack = 0;

// Where the pixels differ: how many, and the rectangle around them.
struct Difference {
  int count = 0;
  // The rectangle starts inside out, so the first differing pixel sets all four sides through min
  // and max. While count is 0 the sides mean nothing.
  int left = ScreenWidth, top = ScreenHeight, right = -1, bottom = -1;
};

Difference Compare(const Framebuffer& seen, const Framebuffer& golden, Framebuffer& diff) {
  Difference d;
  for (int i = 0; i < ScreenWidth * ScreenHeight; ++i) {
    if (seen[i] == golden[i]) {
      diff[i] = golden[i] == 0 ? SameBlack : SameLit;
      continue;
    }
    diff[i] = Differs;
    ++d.count;
    // Pixels lie row by row: with 640 columns, index 1285 is x 5, y 2.
    const int x = i % ScreenWidth, y = i / ScreenWidth;
    d.left = std::min(d.left, x);
    d.right = std::max(d.right, x);
    d.top = std::min(d.top, y);
    d.bottom = std::max(d.bottom, y);
  }
  return d;
}

// `name` with `suffix` before its extension, in the working directory, written with `pixels`;
// returns where it went, or why it could not be written.
std::string WriteBesideTheBuild(const std::string& name, std::string_view suffix,
                                const Framebuffer& pixels) {
  // Only the stem and extension are used, so a folder in the name is dropped: "a/box.png" with
  // ".diff" becomes "box.diff.png" in the working directory.
  const std::filesystem::path file(name);
  const std::filesystem::path path =
      std::filesystem::current_path() /
      (file.stem().string() + std::string(suffix) + file.extension().string());
  std::string error;
  // An error takes the path's place in the caller's message, so a failed write does not hide the
  // mismatch.
  return WriteScreenPng(path.string(), pixels, error) ? path.string() : error;
}

}  // namespace

bool UpdatingGoldens() {
  // getenv gives null for an unset variable, which must be ruled out before the comparison. Values
  // other than exactly "1" leave the goldens alone.
  const char* flag = std::getenv("CORVANE_UPDATE_GOLDEN");
  return flag != nullptr && std::string_view(flag) == "1";
}

::testing::AssertionResult MatchesGolden(const std::string& name, const Framebuffer& shot) {
  const std::string golden_path = (std::filesystem::path(CORVANE_GOLDEN_DIR) / name).string();
  // Done before reading, so that a missing or unreadable golden can be created.
  if (UpdatingGoldens()) {
    std::string error;
    if (!WriteScreenPng(golden_path, shot, error)) return ::testing::AssertionFailure() << error;
    std::cout << "[  GOLDEN  ] rewrote " << golden_path << std::endl;
    return ::testing::AssertionSuccess();
  }
  const std::optional<Framebuffer> golden = ReadScreenPng(golden_path);
  if (!golden) {
    // ReadScreenPng gives the same empty result for a missing file and an unsuitable one, so the
    // file system is asked which it was.
    const char* why = std::filesystem::exists(golden_path)
                          ? " is not a 640 x 480 screen of 8-bit palette indices"
                          : " is missing";
    return ::testing::AssertionFailure()
           << "golden " << golden_path << why
           << " (CORVANE_UPDATE_GOLDEN=1 writes it); this run's screen: "
           << WriteBesideTheBuild(name, ".actual", shot);
  }
  auto diff = std::make_unique<Framebuffer>();
  const Difference d = Compare(shot, *golden, *diff);
  if (d.count == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << name << ": " << d.count << " pixels differ within x " << d.left << "-" << d.right
         << ", y " << d.top << "-" << d.bottom
         << "; this run's screen: " << WriteBesideTheBuild(name, ".actual", shot)
         << "; the diff, light red where they differ: "
         << WriteBesideTheBuild(name, ".diff", *diff);
}
