// The graphics kernel: a 640 x 480 framebuffer of 16 colour indices, the drawing state the game's
// routines hand to each other, and the operations they draw with. Every write is clipped.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

inline constexpr int ScreenWidth = 640;
inline constexpr int ScreenHeight = 480;

// Fonts as SetTextStyle takes them.
inline constexpr int DefaultFont = 0;
inline constexpr int SmallFont = 2;
inline constexpr int GothicFont = 4;
inline constexpr int HorizDir = 0;

// Driver and mode codes that DetectGraph reports and InitGraph takes.
inline constexpr int16_t EGA = 3;
inline constexpr int16_t EGA64 = 4;
inline constexpr int16_t VGA = 9;
inline constexpr int16_t VGAHi = 2;

// Results recorded for GraphResult; negative on failure.
inline constexpr int16_t GraphOk = 0;
inline constexpr int16_t GraphNotInitialised = -1;
inline constexpr int16_t GraphNotDetected = -2;
inline constexpr int16_t GraphDriverNotFound = -3;
inline constexpr int16_t GraphBadDriverImage = -4;
inline constexpr int16_t GraphFontNotFound = -8;
inline constexpr int16_t GraphInvalidMode = -10;
inline constexpr int16_t GraphBadTextStyle = -11;
inline constexpr int16_t GraphBadFontImage = -13;
inline constexpr int16_t GraphBadFontNumber = -14;

using FillPatternType = std::array<uint8_t, 8>;
inline constexpr FillPatternType SolidFill = {255, 255, 255, 255, 255, 255, 255, 255};

// A display adapter as DetectGraph reports it.
struct ScreenAdapter {
  int16_t driver, mode;
};

using Framebuffer = std::array<uint8_t, ScreenWidth * ScreenHeight>;

// Drawing.
void SetColor(int color);
void SetFillPattern(const FillPatternType& pattern, int color);
void Bar(int x1, int y1, int x2, int y2);
void Line(int x1, int y1, int x2, int y2);
void Circle(int x, int y, int radius);
void PutPixel(int x, int y, int color);
void OutTextXY(int x, int y, std::string_view text);
void SetTextStyle(int font, int direction, int size);
void ClearDevice();

// Opening and closing the screen.
void DetectGraph(int16_t& driver, int16_t& mode);
int16_t RegisterBGIdriver(std::span<const uint8_t> image);
int16_t RegisterBGIfont(std::span<const uint8_t> image);
void InitGraph(int16_t& driver, int16_t& mode, std::string_view path);
int16_t GraphResult();
std::string GraphErrorMsg(int16_t code);
void CloseGraph();

// Read back by hosts and tests.
const Framebuffer& ScreenPixels();
uint8_t GetPixel(int x, int y);
int GetColor();
int GetFillColor();
int GetTextFont();
bool GraphicsOpen();
// Width in pixels of a text in the selected font.
int TextWidth(std::string_view text);
// The 16 RGB colours of the open mode, 0xRRGGBB, as the registered driver supplies them.
const std::array<uint32_t, 16>& Palette();
// Moves on whenever a pixel of the screen changes value; hosts present only when it has moved.
uint64_t FrameGeneration();
