// The PC keyboard's scan codes that hosts hand on as the second code of an extended key.
#pragma once

#include <array>
#include <cstdint>

// A to Z, which Alt+letter gives. (Neither SDL's key numbers nor the browser's key names follow
// this order.)
inline constexpr std::array<uint8_t, 26> LetterScanCodes = {30, 48, 46, 32, 18, 33, 34, 35, 23,
                                                            36, 37, 38, 50, 49, 24, 25, 16, 19,
                                                            31, 20, 22, 47, 17, 45, 21, 44};
