#include "platform/screen/graphics.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

#include "platform/host/host.h"
#include "platform/host/machine.h"
#include "platform/screen/default_font.h"
#include "platform/screen/image_format.h"
#include "platform/screen/stroked_font.h"

namespace {

GraphicsKernel& K() { return CurrentMachine().graphics; }

int16_t Record(int16_t code) {
  K().result = code;
  return code;
}

// Colours wrap at 16, as they do on the four bit planes.
uint8_t ColorIndex(int color) { return static_cast<uint8_t>(color & 15); }

// The one place a pixel is written: clipped, and counted only when its value changes. The kernel
// is passed in, so that a loop of them finds it once.
void Plot(GraphicsKernel& k, int x, int y, uint8_t color) {
  if (x < 0 || x >= ScreenWidth || y < 0 || y >= ScreenHeight) return;
  uint8_t& pixel = k.pixels[y * ScreenWidth + x];
  if (pixel == color) return;
  pixel = color;
  ++k.generation;
}

void FillScreen(GraphicsKernel& k, uint8_t color) {
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x < ScreenWidth; ++x) Plot(k, x, y, color);
  }
}

// Where the fill pattern has a bit set the fill colour shows, elsewhere the background, 0.
uint8_t FillColorAt(const GraphicsKernel::Drawing& d, int x, int y) {
  const bool set = (d.fill_pattern[y & 7] >> (7 - (x & 7))) & 1;
  return set ? ColorIndex(d.fill_color) : 0;
}

void PlotOctants(GraphicsKernel& k, int cx, int cy, int dx, int dy, uint8_t color) {
  for (const auto& [px, py] : {std::pair{dx, dy}, std::pair{dy, dx}}) {
    Plot(k, cx + px, cy + py, color);
    Plot(k, cx - px, cy + py, color);
    Plot(k, cx + px, cy - py, color);
    Plot(k, cx - px, cy - py, color);
  }
}

void DrawBitmapText(int x, int y, std::string_view text, uint8_t color) {
  GraphicsKernel& k = K();
  for (const char c : text) {
    const BitmapGlyph& glyph = DefaultFontGlyphs[static_cast<unsigned char>(c)];
    for (int row = 0; row < DefaultGlyphSize; ++row) {
      for (int col = 0; col < DefaultGlyphSize; ++col) {
        if ((glyph[row] >> (7 - col)) & 1) Plot(k, x + col, y + row, color);
      }
    }
    x += DefaultGlyphSize;
  }
}

// Where a registered stroked font is kept; nullptr for DefaultFont and unknown numbers.
std::optional<StrokeFontData>* StrokedFontSlot(int font) {
  GraphicsKernel::Registrations& r = K().registered;
  if (font == SmallFont) return &r.small_font;
  if (font == GothicFont) return &r.gothic_font;
  return nullptr;
}

// The stroked font in force, or nullptr while DefaultFont is.
const StrokeFontData* SelectedStrokedFont() {
  std::optional<StrokeFontData>* slot = StrokedFontSlot(K().drawing.font);
  return slot != nullptr && slot->has_value() ? &**slot : nullptr;
}

int FontNumberForName(std::string_view name) {
  if (name == "LITT") return SmallFont;
  if (name == "GOTH") return GothicFont;
  return DefaultFont;
}

// The kernel draws into one framebuffer of 640 x 480 in 16 colours: a driver must offer that as
// VGAHi.
bool ServesTheScreen(const DriverData& driver) {
  const DisplayMode hi{VGAHi, ScreenWidth, ScreenHeight, 16};
  return driver.driver == VGA &&
         std::find(driver.modes.begin(), driver.modes.end(), hi) != driver.modes.end();
}

}  // namespace

void SetColor(int color) { K().drawing.color = ColorIndex(color); }

void SetFillPattern(const FillPatternType& pattern, int color) {
  K().drawing.fill_pattern = pattern;
  K().drawing.fill_color = ColorIndex(color);
}

void Bar(int x1, int y1, int x2, int y2) {
  const int left = std::max(std::min(x1, x2), 0),
            right = std::min(std::max(x1, x2), ScreenWidth - 1);
  const int top = std::max(std::min(y1, y2), 0),
            bottom = std::min(std::max(y1, y2), ScreenHeight - 1);
  GraphicsKernel& k = K();
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) Plot(k, x, y, FillColorAt(k.drawing, x, y));
  }
}

// Bresenham's line, both end points included.
void Line(int x1, int y1, int x2, int y2) {
  GraphicsKernel& k = K();
  const uint8_t color = ColorIndex(k.drawing.color);
  const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int step_x = x1 < x2 ? 1 : -1, step_y = y1 < y2 ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    Plot(k, x1, y1, color);
    if (x1 == x2 && y1 == y2) return;
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x1 += step_x;
    }
    if (twice <= dx) {
      error += dx;
      y1 += step_y;
    }
  }
}

// The midpoint circle; pixels are square in this mode, so it is round as drawn.
void Circle(int x, int y, int radius) {
  GraphicsKernel& k = K();
  const uint8_t color = ColorIndex(k.drawing.color);
  int dx = radius, dy = 0, error = 1 - radius;
  while (dx >= dy) {
    PlotOctants(k, x, y, dx, dy, color);
    ++dy;
    if (error < 0) {
      error += 2 * dy + 1;
    } else {
      --dx;
      error += 2 * (dy - dx) + 1;
    }
  }
}

void PutPixel(int x, int y, int color) { Plot(K(), x, y, ColorIndex(color)); }

void OutTextXY(int x, int y, std::string_view text) {
  if (const StrokeFontData* font = SelectedStrokedFont()) {
    DrawStrokedText(*font, x, y, text);
  } else {
    DrawBitmapText(x, y, text, ColorIndex(K().drawing.color));
  }
}

void SetTextStyle(int font, int direction, int size) {
  GraphicsKernel::Drawing& d = K().drawing;
  std::optional<StrokeFontData>* slot = StrokedFontSlot(font);
  if (font != DefaultFont && slot == nullptr) {
    Record(GraphBadFontNumber);
    d.font = DefaultFont;
  } else if (slot != nullptr && !slot->has_value()) {
    Record(GraphFontNotFound);
    d.font = DefaultFont;
  } else {
    d.font = font;
  }
  // Text is drawn horizontally at the user character scale only.
  if (direction != HorizDir || size != 0) Record(GraphBadTextStyle);
}

void ClearDevice() { FillScreen(K(), 0); }

namespace {

// The one road of a start-up without a screen: the host tells the user why, the program gets
// only the code.
void NoScreen(std::string_view why) {
  CurrentHost().ReportNoScreen(why);
  Record(GraphNotDetected);
}

}  // namespace

void DetectGraph(int16_t& driver, int16_t& mode) {
  if (std::string why; !CurrentHost().CanOpenScreen(why)) {
    NoScreen(why);
    driver = GraphNotDetected;
    mode = 0;
    return;
  }
  const ScreenAdapter adapter = CurrentHost().Adapter();
  driver = adapter.driver;
  mode = adapter.mode;
}

int16_t RegisterBGIdriver(std::span<const uint8_t> image) {
  std::optional<DriverData> driver = DecodeDriverImage(image);
  if (!driver || !ServesTheScreen(*driver)) return Record(GraphBadDriverImage);
  K().registered.driver = std::move(driver);
  return VGA;
}

int16_t RegisterBGIfont(std::span<const uint8_t> image) {
  std::optional<StrokeFontData> font = DecodeFontImage(image);
  const int number = font ? FontNumberForName(font->name) : DefaultFont;
  std::optional<StrokeFontData>* slot = StrokedFontSlot(number);
  if (slot == nullptr) return Record(GraphBadFontImage);
  *slot = std::move(font);
  return static_cast<int16_t>(number);
}

// Every driver the kernel can use is registered from memory, so the driver search path is not
// consulted.
void InitGraph(int16_t& driver, int16_t& mode, std::string_view /*path*/) {
  GraphicsKernel& k = K();
  k.result = GraphOk;
  if (!k.registered.driver) {
    Record(GraphDriverNotFound);
  } else if (driver != VGA) {
    Record(GraphNotDetected);
  } else if (mode != VGAHi) {
    Record(GraphInvalidMode);
  } else if (std::string why; !CurrentHost().OpenScreen(why)) {
    NoScreen(why);
  } else {
    k.open = true;
    k.palette = k.registered.driver->palette;
    k.drawing = GraphicsKernel::Drawing{};
    FillScreen(k, 0);
  }
}

int16_t GraphResult() { return std::exchange(K().result, GraphOk); }

std::string GraphErrorMsg(int16_t code) {
  switch (code) {
    case GraphOk:
      return "No error";
    case GraphNotInitialised:
      return "Graphics not initialised";
    case GraphNotDetected:
      return "No graphics display found";
    case GraphDriverNotFound:
      return "Display driver not registered";
    case GraphBadDriverImage:
      return "Invalid display driver image";
    case GraphFontNotFound:
      return "Font not registered";
    case GraphInvalidMode:
      return "Graphics mode not offered by the driver";
    case GraphBadTextStyle:
      return "Text direction or size not offered";
    case GraphBadFontImage:
      return "Invalid font image";
    case GraphBadFontNumber:
      return "Invalid font number";
    default:
      return "Graphics error " + std::to_string(code);
  }
}

void CloseGraph() {
  GraphicsKernel& k = K();
  if (!k.open) {
    Record(GraphNotInitialised);
    return;
  }
  CurrentHost().CloseScreen();
  k.open = false;
}

const Framebuffer& ScreenPixels() { return K().pixels; }

uint8_t GetPixel(int x, int y) {
  if (x < 0 || x >= ScreenWidth || y < 0 || y >= ScreenHeight) return 0;
  return K().pixels[y * ScreenWidth + x];
}

int GetColor() { return K().drawing.color; }
int GetFillColor() { return K().drawing.fill_color; }
int GetTextFont() { return K().drawing.font; }
bool GraphicsOpen() { return K().open; }

int TextWidth(std::string_view text) {
  if (const StrokeFontData* font = SelectedStrokedFont()) return StrokedTextWidth(*font, text);
  return static_cast<int>(text.size()) * DefaultGlyphSize;
}

const std::array<uint32_t, 16>& Palette() { return K().palette; }


uint64_t FrameGeneration() { return K().generation; }
