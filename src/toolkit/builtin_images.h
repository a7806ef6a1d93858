// The display driver and the two stroked fonts built into the program, as registration reads them.
// Tests may point these at damaged copies to walk the start-up failure paths.
#pragma once

#include <cstdint>
#include <span>

extern std::span<const uint8_t> DriverImage;
extern std::span<const uint8_t> SmallFontImage;
extern std::span<const uint8_t> GothicFontImage;
