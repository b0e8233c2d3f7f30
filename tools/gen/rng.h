// Deterministic randomness for the generators: a seeded SplitMix64 stream
// and tileable value noise.  Never seeded from the clock, so every build
// writes the same bytes.
#pragma once

#include <cstdint>

namespace gen {

class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  uint64_t Next();
  float Uniform();                  // 0 <= v < 1
  float Range(float lo, float hi);  // lo <= v < hi
  int Int(int n);                   // 0..n-1
  float Gauss();                    // about normal, mean 0, sd 1

 private:
  uint64_t state_;
};

// Value noise in 0..1 at (x, y), smooth, repeating every `period` units
// along x and `period_y` along y (-1: the same as x; 0: no wrap).
float ValueNoise(float x, float y, int period, uint32_t seed, int period_y = -1);
// Fractal sum of `octaves` layers of value noise, each twice as fine and
// half as strong; tiles when period does.  Result about 0..1.
float Fbm(float x, float y, int period, int octaves, uint32_t seed, int period_y = -1);
// Hash of an integer lattice point to 0..1.
float Hash01(int x, int y, uint32_t seed);

}  // namespace gen
