// Checks of what stands on the screen, against a reference drawn with the kernel itself. Each
// check draws its reference on the screen and then puts the screen and the drawing state back.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen/graphics.h"
#include "platform/speaker/tone_timeline.h"
#include "toolkit/screen_probe.h"  // TextIs, for plain DefaultFont text

struct Box {
  int x1, y1, x2, y2;  // both corners included
};

// `shot` within `box` equals what `draw` paints onto a screen whose box is filled with
// `background`.
template <typename Draw>
::testing::AssertionResult MatchesDrawing(const Framebuffer& shot, Box box, int background,
                                          Draw draw) {
  const Framebuffer screen = ScreenPixels();
  const int colour = GetColor(), fill = GetFillColor(), font = GetTextFont();
  ClearDevice();
  SetFillPattern(SolidFill, background);
  Bar(box.x1, box.y1, box.x2, box.y2);
  draw();
  const Framebuffer reference = ScreenPixels();
  for (int i = 0; i < ScreenWidth * ScreenHeight; ++i) {
    PutPixel(i % ScreenWidth, i / ScreenWidth, screen[i]);
  }
  SetColor(colour);
  SetFillPattern(SolidFill, fill);
  SetTextStyle(font, HorizDir, 0);
  for (int y = box.y1; y <= box.y2; ++y) {
    for (int x = box.x1; x <= box.x2; ++x) {
      const int seen = shot[y * ScreenWidth + x], expected = reference[y * ScreenWidth + x];
      if (seen != expected) {
        return ::testing::AssertionFailure()
               << "at (" << x << ", " << y << ") colour " << seen << ", expected " << expected;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// The machine's message area holding `text` in the small font, black on light grey, starting at
// `x`.
inline ::testing::AssertionResult ShowsMessageAt(const Framebuffer& shot, int x,
                                                 std::string_view text) {
  return MatchesDrawing(shot, {215, 298, 390, 311}, 7, [&] {
    SetTextStyle(SmallFont, HorizDir, 0);
    SetColor(0);
    OutTextXY(x, 298, text);
    SetTextStyle(DefaultFont, HorizDir, 0);
  });
}

// The same, centred on x 303 at 6 pixels a character.
inline ::testing::AssertionResult ShowsMessage(const Framebuffer& shot, std::string_view text) {
  return ShowsMessageAt(shot, 303 - 3 * static_cast<int>(text.size()), text);
}

// The readout line alone, on black: "You have " and "in hand." light green, the number yellow.
inline ::testing::AssertionResult ShowsPurse(const Framebuffer& shot, int32_t coins) {
  const std::string number = std::to_string(coins);
  const int in_hand_x = 300 + 8 * static_cast<int>(number.size());
  return MatchesDrawing(shot, {200, 350, 479, 357}, 0, [&] {
    SetTextStyle(DefaultFont, HorizDir, 0);
    SetColor(10);
    OutTextXY(220, 350, "You have ");
    OutTextXY(in_hand_x, 350, "in hand.");
    SetColor(14);
    OutTextXY(292, 350, number);
  });
}

// The reel window's inside: the four symbols in dark grey on the face's light grey.
inline ::testing::AssertionResult ShowsReels(const Framebuffer& shot,
                                             const std::array<uint16_t, 4>& reels) {
  return MatchesDrawing(shot, {251, 201, 349, 219}, 7, [&] {
    SetTextStyle(DefaultFont, HorizDir, 0);
    SetColor(8);
    for (int i = 0; i < 4; ++i) {
      OutTextXY(265 + 20 * i, 207, std::string(1, static_cast<char>(reels[i])));
    }
  });
}

// A bevelled outline from (x, y) to (x + w, y + h): raised is white top and left, black bottom
// and right; pressed the reverse. Only the top-left corner keeps the first colour.
inline ::testing::AssertionResult ShowsBevel(const Framebuffer& shot, int x, int y, int w, int h,
                                             bool raised) {
  const int first = raised ? 15 : 0, second = raised ? 0 : 15;
  auto expect = [&](int px, int py, int colour) -> ::testing::AssertionResult {
    const int seen = shot[py * ScreenWidth + px];
    if (seen == colour) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "bevel at (" << px << ", " << py << ") colour " << seen << ", expected " << colour;
  };
  for (int px = x; px <= x + w; ++px) {
    if (auto r = expect(px, y, px == x + w ? second : first); !r) return r;
    if (auto r = expect(px, y + h, second); !r) return r;
  }
  for (int py = y; py <= y + h; ++py) {
    if (auto r = expect(x, py, py == y + h ? second : first); !r) return r;
    if (auto r = expect(x + w, py, second); !r) return r;
  }
  return ::testing::AssertionSuccess();
}

// The seven buttons of the bar: outline x and width (top y 460, height 18), label and its x.
struct ButtonFacts {
  int x, width;
  const char* label;
  int label_x;
};
inline constexpr std::array<ButtonFacts, 7> ButtonTable = {{{12, 69, "Credit", 26},
                                                            {85, 76, "Bet 1", 105},
                                                            {165, 78, "Bet 10", 180},
                                                            {247, 78, "Bet 100", 258},
                                                            {329, 78, "Bet Max", 340},
                                                            {411, 82, "Replay", 425},
                                                            {497, 120, "Pull Slot", 522}}};

// Button `index` (1 to 7) drawn raised or pressed.
inline ::testing::AssertionResult ShowsButton(const Framebuffer& shot, int index, bool raised) {
  const ButtonFacts& b = ButtonTable[index - 1];
  auto result = ShowsBevel(shot, b.x, 460, b.width, 18, raised);
  if (!result) result << " (" << b.label << ")";
  return result;
}

// The buttons, all raised except `pressed` (0 for none).
inline ::testing::AssertionResult ShowsButtonsRaisedBut(const Framebuffer& shot, int pressed) {
  for (int i = 1; i <= 7; ++i) {
    if (auto result = ShowsButton(shot, i, i != pressed); !result) return result;
  }
  return ::testing::AssertionSuccess();
}

// Tone changes from `from` on, with times in milliseconds after `origin_ms`.
struct Tone {
  int64_t at_ms;
  uint16_t hz;
  bool operator==(const Tone&) const = default;
};

inline std::vector<Tone> TonesAfter(const std::vector<ToneChange>& changes, int64_t origin_ms,
                                    std::size_t from = 0) {
  std::vector<Tone> tones;
  for (std::size_t i = from; i < changes.size(); ++i) {
    tones.push_back({changes[i].time_us / 1000 - origin_ms, changes[i].hz});
  }
  return tones;
}

inline void PrintTo(const Tone& tone, std::ostream* os) {
  *os << tone.hz << " Hz at " << tone.at_ms << " ms";
}
