// The game's random numbers: PCG32 (O'Neill's permuted congruential generator, XSH-RR output),
// with an unbiased bounded draw by rejection.
#pragma once

#include <cstdint>

class Pcg32 {
 public:
  void Seed(uint64_t seed);
  uint32_t Next();
  // Uniform in 0 .. n-1; 0 when n is 0.
  uint32_t Below(uint32_t n);

 private:
  static constexpr uint64_t Multiplier = 6364136223846793005ULL;
  static constexpr uint64_t Increment = 1442695040888963407ULL;
  uint64_t state_ = 0x853c49e6748fea9bULL;
};
