#include "platform/png/png_image.h"

#include <png.h>

#include <cerrno>
#include <memory>

#include "platform/files/utf8_path.h"
#include "platform/png/whole_file.h"

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// libpng writes nothing of its own to the standard error: a failure is the caller's to tell.
[[noreturn]] void Fail(png_structp png, png_const_charp /*message*/) {
  png_longjmp(png, 1);
}

void Ignore(png_structp /*png*/, png_const_charp /*message*/) {}

}  // namespace

bool WriteIndexedPng(std::FILE* file, int width, int height, std::span<const uint8_t> indices) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Ignore);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    const int error = errno;  // why the write failed, if it was a write
    png_destroy_write_struct(&png, &info);
    errno = error;
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[16];
  for (int i = 0; i < 16; ++i) {
    const uint32_t rgb = Palette()[i];
    palette[i] = {static_cast<png_byte>(rgb >> 16), static_cast<png_byte>(rgb >> 8),
                  static_cast<png_byte>(rgb)};
  }
  png_set_PLTE(png, info, palette, 16);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    png_write_row(png, const_cast<png_bytep>(&indices[static_cast<size_t>(y) * width]));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fflush(file) == 0 && std::ferror(file) == 0;
}

bool WriteScreenPng(const std::string& path, const Framebuffer& pixels, std::string& error) {
  const std::error_code failed = WriteWholeFile(PathFromUtf8(path), ExistingFile::Replace, [&](std::FILE* file) {
    return WriteIndexedPng(file, ScreenWidth, ScreenHeight, pixels);
  });
  if (failed) error = "cannot write " + path + ": " + failed.message();
  return !failed;
}

std::optional<Framebuffer> ReadScreenPng(const std::string& path) {
  File file(OpenFile(PathFromUtf8(path), "rb"));
  if (!file) return std::nullopt;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Ignore);
  png_infop info = png_create_info_struct(png);
  auto pixels = std::make_unique<Framebuffer>();
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return std::nullopt;
  }
  png_init_io(png, file.get());
  png_read_info(png, info);
  if (png_get_image_width(png, info) != ScreenWidth ||
      png_get_image_height(png, info) != ScreenHeight ||
      png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE ||
      png_get_bit_depth(png, info) != 8) {
    png_destroy_read_struct(&png, &info, nullptr);
    return std::nullopt;
  }
  for (int y = 0; y < ScreenHeight; ++y) {
    png_read_row(png, &(*pixels)[static_cast<size_t>(y) * ScreenWidth], nullptr);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return *pixels;
}
