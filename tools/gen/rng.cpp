/*
 * Produces repeatable pseudo-random numbers in two ways: a stream whose state advances with each
 * draw, and stateless noise computed from coordinates and a seed. With the stream, the order and
 * number of draws shape the result; the noise can be sampled in any order.
 */
#include "tools/gen/rng.h"

#include <cmath>

namespace gen {

uint64_t Rng::Next() {
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// The top 24 bits fit a float exactly, so the result cannot round up to 1.
float Rng::Uniform() { return static_cast<float>(Next() >> 40) / static_cast<float>(1 << 24); }

float Rng::Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }

int Rng::Int(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<uint64_t>(n)); }

float Hash01(int x, int y, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x1000000);
}

float ValueNoise(float x, float y, int period, uint32_t seed, int period_y) {
  if (period_y < 0) period_y = period;
  int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  float fx = x - ix, fy = y - iy;
  // The second modulo brings negatives into range: -1 with period 8 becomes 7.
  auto wrap = [](int v, int p) { return p > 0 ? ((v % p) + p) % p : v; };
  int x0 = wrap(ix, period), x1 = wrap(ix + 1, period);
  int y0 = wrap(iy, period_y), y1 = wrap(iy + 1, period_y);
  float a = Hash01(x0, y0, seed), b = Hash01(x1, y0, seed);
  float c = Hash01(x0, y1, seed), d = Hash01(x1, y1, seed);
  // Smoothstep weights flatten the slope at lattice points, hiding the grid.
  float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy;
}

float Fbm(float x, float y, int period, int octaves, uint32_t seed, int period_y) {
  if (period_y < 0) period_y = period;
  float sum = 0, amp = 0.5f, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    // Period doubles with the coordinates, so each finer layer still tiles.
    sum += amp * ValueNoise(x, y, period, seed + o * 101u, period_y);
    norm += amp;
    x *= 2, y *= 2, period *= 2, period_y *= 2, amp *= 0.5f;
  }
  // Needs at least one octave, or this is 0 / 0.
  return sum / norm;
}

}  // namespace gen
