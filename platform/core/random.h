// The seeded random source. Our own generator and our own range mapping, so that a headless
// run with the same seed gives the same game on every machine and every standard library.
#pragma once

#include <cstdint>

namespace hb {

class Random {
 public:
  explicit Random(std::uint64_t seed = 0x5eed) { reseed(seed); }

  void reseed(std::uint64_t seed);

  std::uint64_t next_u64();

  // Integer in [min, max); returns min when the range is empty.
  int range(int min, int max);
  // Float in [min, max], both ends reachable.
  float range(float min, float max);
  // Float in [0, 1].
  float value();

 private:
  std::uint64_t state_[4] = {};
};

}  // namespace hb
