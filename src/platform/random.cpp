#include "platform/random.h"

#include "platform/host/host.h"
#include "platform/host/machine.h"
#include "platform/platform.h"
#include "platform/recording/recording.h"

void Pcg32::Seed(uint64_t seed) {
  state_ = 0;
  Next();
  state_ += seed;
  Next();
}

uint32_t Pcg32::Next() {
  const uint64_t old = state_;
  state_ = old * Multiplier + Increment;
  const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<uint32_t>(old >> 59u);
  // The mask turns a left shift of 32, undefined for 32 bits, into 0 when rot is 0.
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

uint32_t Pcg32::Below(uint32_t n) {
  if (n == 0) return 0;
  // Values below 2^32 mod n would make the low results likelier; draw again.
  const uint32_t threshold = (0u - n) % n;
  // For n = 10 the threshold is 2^32 mod 10 = 6; the 4294967290 values left divide evenly by 10.
  for (;;) {
    const uint32_t r = Next();
    if (r >= threshold) return r % n;
  }
}

namespace {

RandomNumbers& State() { return CurrentMachine().random; }

}  // namespace

uint16_t Random(uint16_t n) {
  RandomNumbers& s = State();
  if (!s.scripted.empty()) {
    const uint16_t value = s.scripted.front();
    s.scripted.pop_front();
    return n == 0 ? 0 : static_cast<uint16_t>(value % n);
  }
  return static_cast<uint16_t>(s.generator.Below(n));
}

void Randomize() {
  const uint32_t seed = CurrentHost().TimeOfDaySeed();
  RecordSeed(ReadClock(), seed);
  State().generator.Seed(seed);
}

void ScriptRandom(std::vector<uint16_t> values) {
  State().scripted.assign(values.begin(), values.end());
}
