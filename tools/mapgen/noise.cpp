/*
 * Supplies repeatable noise and a distance-to-floor map for shaping walls. Hash01 gives lattice
 * points fixed values, ValueNoise blends the four around a position, and FractalNoise sums finer
 * layers of that. No state is kept, so the same arguments give the same map on every run.
 */
#include "tools/mapgen/noise.h"

#include <algorithm>
#include <cmath>

#include "tools/mapgen/map_plan.h"

namespace mapgen {

double Hash01(int x, int y, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  // Keeps 24 bits and divides by 2^24, so the result can reach 0 but not 1.
  return (h & 0xFFFFFF) / 16777216.0;
}

double ValueNoise(double x, double y, double cell, uint32_t seed) {
  const double fx = x / cell, fy = y / cell;
  const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
  double tx = fx - ix, ty = fy - iy;
  // Flattens the blend at both ends, so no crease shows along cell borders: 0.25 becomes 0.15625.
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  const double a = Hash01(ix, iy, seed), b = Hash01(ix + 1, iy, seed);
  const double c = Hash01(ix, iy + 1, seed), d = Hash01(ix + 1, iy + 1, seed);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

double FractalNoise(double x, double y, double cell, int octaves, uint32_t seed) {
  double sum = 0, weight = 1, total = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += ValueNoise(x, y, cell, seed + 97u * o) * weight;
    total += weight;
    weight *= 0.5;
    cell = std::max(cell * 0.5, 1.0);
  }
  // Dividing by the summed weights, 1.75 for three octaves, keeps the result in [0, 1).
  return sum / total;
}

std::vector<int> FloorDistance(const MapPlan& plan, int cap) {
  const int w = plan.Width(), h = plan.Height();
  const int far = cap * 3;
  std::vector<int> d(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      d[static_cast<size_t>(y) * w + x] = plan.At(x, y) == kFloor ? 0 : far;
  auto relax = [&](int x, int y, int nx, int ny, int cost) {
    if (nx < 0 || ny < 0 || nx >= w || ny >= h) return;
    int& here = d[static_cast<size_t>(y) * w + x];
    here = std::min(here, d[static_cast<size_t>(ny) * w + nx] + cost);
  };
  // Straight steps cost 3 and diagonal ones 4, near the true 1 to 1.41. This pass carries
  // distances from the left and above, the next from the right and below. A wall two across and
  // one down from floor gets 3 + 4 = 7, which the final division makes 2.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      relax(x, y, x - 1, y, 3);
      relax(x, y, x, y - 1, 3);
      relax(x, y, x - 1, y - 1, 4);
      relax(x, y, x + 1, y - 1, 4);
    }
  for (int y = h - 1; y >= 0; --y)
    for (int x = w - 1; x >= 0; --x) {
      relax(x, y, x + 1, y, 3);
      relax(x, y, x, y + 1, 3);
      relax(x, y, x + 1, y + 1, 4);
      relax(x, y, x - 1, y + 1, 4);
    }
  for (int& v : d) v = std::min(v / 3, cap);
  return d;
}

}  // namespace mapgen
