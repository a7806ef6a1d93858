// The graphics kernel's state, which the machine holds ("platform/host/machine.h"): the
// framebuffer and what the drawing calls hand to each other. Only the kernel's own calls touch it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/screen/graphics.h"
#include "platform/screen/image_format.h"

struct GraphicsKernel {
  struct Drawing {
    int color = 15;
    int fill_color = 15;
    FillPatternType fill_pattern = SolidFill;
    int font = DefaultFont;
  };
  struct Registrations {
    std::optional<DriverData> driver;
    std::optional<StrokeFontData> small_font;
    std::optional<StrokeFontData> gothic_font;
  };

  Framebuffer pixels{};
  uint64_t generation = 0;
  Drawing drawing;
  Registrations registered;
  std::array<uint32_t, 16> palette{};
  int16_t result = GraphOk;
  bool open = false;
};
