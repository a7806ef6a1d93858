// The game's random numbers, Random and Randomize, drawn from PCG32 (O'Neill's permuted
// congruential generator, XSH-RR output) with an unbiased bounded draw by rejection.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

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

// The game's draws: uniform in 0 .. n-1, 0 when n is 0.
uint16_t Random(uint16_t n);
// Seeds the generator with the time of day, which the host gives (a recording keeps the seed).
void Randomize();
// Random returns these values (each taken modulo its n) before it draws from the generator: a
// replay script's "random" lines (--play, corvane-replay), or a test's fixed draws.
void ScriptRandom(std::vector<uint16_t> values);

// The draws' state, which the machine holds ("platform/host/machine.h").
struct RandomNumbers {
  Pcg32 generator;
  std::deque<uint16_t> scripted;
};
