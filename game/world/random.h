// The game's one random generator.
//
// A 32-bit linear congruential generator (multiplier 134775813, increment
// 1); Random(n) takes the high part of seed * n, so it is uniform over
// 0..n-1 and identical on every machine.  Everything random in the game
// draws from the one instance the game object owns.
#pragma once

#include <cstdint>

namespace world {

class Rng {
 public:
  void Seed(uint32_t seed) { seed_ = seed; }
  uint32_t SeedValue() const { return seed_; }
  // Uniform whole number 0..n-1; 0 when n <= 0.
  int Random(int n) {
    Next();
    if (n <= 0) return 0;
    return static_cast<int>((static_cast<uint64_t>(seed_) * static_cast<uint32_t>(n)) >> 32);
  }
  // Uniform real in [0, 1).
  double RandomReal() {
    Next();
    return seed_ / 4294967296.0;
  }

 private:
  void Next() { seed_ = seed_ * 134775813u + 1u; }
  uint32_t seed_ = 0;
};

}  // namespace world
