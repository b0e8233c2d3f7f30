/*
 * Turns a plan of materials into an indexed-colour picture. Paint fills the palette, then asks one
 * shading function per wall pixel for a brightness, adds EdgeLight except on lava, and lets Shade
 * turn the sum into an index. BuildPalette and Shade rely on the same layout: index 0 for floor,
 * then kShades entries per material, counted from material 1. Shading depends only on the plan,
 * the coordinates and fixed seeds, so one plan gives one picture.
 */
#include "tools/mapgen/painter.h"

#include <algorithm>
#include <cmath>

#include "tools/mapgen/noise.h"

namespace mapgen {

namespace {

struct Rgb {
  double r, g, b;
};

// Dark, middle and light key colours of each material's ramp.
const Rgb kRamps[kMaterials][3] = {
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}},                 // floor (unused)
    {{38, 40, 50}, {108, 112, 124}, {200, 204, 212}},  // stone
    {{52, 22, 16}, {142, 62, 42}, {214, 140, 104}},    // brick
    {{28, 38, 50}, {88, 108, 124}, {208, 222, 232}},   // metal
    {{48, 30, 22}, {142, 96, 60}, {228, 196, 146}},    // rock
    {{70, 12, 6}, {224, 76, 12}, {255, 244, 130}},     // lava
    {{52, 32, 14}, {134, 88, 42}, {214, 174, 112}},    // wood
};

// The grey ramp counts from 241 = 1 + 6 * 40, the first index after six ramps of 40, so that
// literal must follow a change of kMaterials or kShades. Another ramp of 40 would need 281
// entries, more than the palette's 256.
void BuildPalette(world::MapImage* image) {
  for (int m = 1; m < kMaterials; ++m)
    for (int k = 0; k < kShades; ++k) {
      // The lower half of t blends dark to middle and the upper half middle to light, so k = 0 and
      // k = 39 give the outer key colours exactly.
      const double t = k / double(kShades - 1);
      const Rgb& a = kRamps[m][t < 0.5 ? 0 : 1];
      const Rgb& b = kRamps[m][t < 0.5 ? 1 : 2];
      const double u = t < 0.5 ? t * 2 : t * 2 - 1;
      uint8_t* entry = image->palette[1 + (m - 1) * kShades + k];
      entry[0] = static_cast<uint8_t>(std::lround(a.r + (b.r - a.r) * u));
      entry[1] = static_cast<uint8_t>(std::lround(a.g + (b.g - a.g) * u));
      entry[2] = static_cast<uint8_t>(std::lround(a.b + (b.b - a.b) * u));
    }
  // The spare entries hold a grey ramp, unused by the walls.
  for (int k = 1 + (kMaterials - 1) * kShades; k < 256; ++k)
    for (int c = 0; c < 3; ++c) image->palette[k][c] = static_cast<uint8_t>(40 + (k - 241) * 12);
}

uint8_t Shade(Material m, double brightness) {
  // The clamp is needed because EdgeLight can push a brightness below 0 or above 1. For material 1
  // at 0.5, 19.5 rounds to 20 and the index is 21. Floor must not come here: it has no ramp.
  const int k = static_cast<int>(std::lround(std::clamp(brightness, 0.0, 1.0) * (kShades - 1)));
  return static_cast<uint8_t>(1 + (m - 1) * kShades + k);
}

// Light falls from the top left: wall faces toward it are lit, the others
// in shadow, within a few pixels of the floor.
double EdgeLight(const MapPlan& plan, int x, int y) {
  double light = 0;
  for (int d = 1; d <= 4; ++d) {
    // Weights 0.4, 0.3, 0.2 and 0.1 fade the light over four pixels. Beside a wide floor on the
    // left the sum is 1.0, less 0.25 for the outline; four pixels in, only 0.1 is left. IsFloor is
    // also asked about points up to four pixels outside the map.
    const double weight = (5 - d) / 10.0;
    if (plan.IsFloor(x - d, y) || plan.IsFloor(x, y - d) || plan.IsFloor(x - d, y - d))
      light += weight;
    if (plan.IsFloor(x + d, y) || plan.IsFloor(x, y + d) || plan.IsFloor(x + d, y + d))
      light -= weight * 1.2;
  }
  // A dark outline where the wall meets the floor keeps the edge crisp.
  if (plan.IsFloor(x + 1, y) || plan.IsFloor(x, y + 1) || plan.IsFloor(x - 1, y) ||
      plan.IsFloor(x, y - 1))
    light -= 0.25;
  return light;
}

// Square blocks with a bevel, offset by half a block every other row.
double BlockShade(int x, int y, int bw, int bh, double bevel, uint32_t seed) {
  const int row = y / bh;
  // Odd rows shift by half a block: with bw = 40, x = 0 in row 1 lands at u = 20, mid-block.
  const int shifted = x + (row % 2) * (bw / 2);
  const int col = shifted / bw;
  const int u = shifted % bw, v = y % bh;
  // Hashing the block's column and row gives the whole block one tint, within 0.09 of 0.5.
  double b = 0.5 + (Hash01(col, row, seed) - 0.5) * 0.18;
  if (u == 0 || v == 0) return 0.12;  // mortar
  // Where a lit and a shaded edge meet in a corner, the two steps cancel.
  if (u <= bevel || v <= bevel) b += 0.2;
  if (u >= bw - bevel || v >= bh - bevel) b -= 0.2;
  return b + (Hash01(x, y, seed + 1) - 0.5) * 0.08 +
         (FractalNoise(x, y, 8, 2, seed + 2) - 0.5) * 0.12;
}

// BlockShade uses three seeds from the one given, here 11 to 13 and below 23 to 25, so seeds for
// other blocks should keep clear of these.
double StoneShade(int x, int y) { return BlockShade(x, y, 40, 40, 3, 11); }
double BrickShade(int x, int y) { return BlockShade(x, y, 20, 10, 1, 23); }

double MetalShade(int x, int y) {
  const int u = x % 40, v = y % 40;
  double b = 0.42 + (u + v) / 80.0 * 0.2 + (Hash01(x / 40, y / 40, 31) - 0.5) * 0.1;
  b += (Hash01(x / 3, y, 32) - 0.5) * 0.05;  // brushed grain
  if (u < 2 || v < 2) b += 0.25;
  if (u > 37 || v > 37) b -= 0.25;
  for (int cx : {6, 33})
    for (int cy : {6, 33}) {
      const int dx = u - cx, dy = v - cy;
      // The rivet replaces the brightness instead of adding to it. Centres 6 and 33 lie equally
      // far from the plate's two edges.
      if (dx * dx + dy * dy <= 5) b = (dx + dy < 0) ? 0.95 : 0.3;  // a rivet, lit from the top left
    }
  return b;
}

double RockShade(int x, int y, int distance) {
  // Higher ground away from the canyon floor is brighter.
  double b = 0.3 + 0.35 * std::min(distance, 30) / 30.0;
  b += (FractalNoise(x, y, 32, 4, 41) - 0.5) * 0.5;
  // Noise crosses 0.5 along winding lines, so a narrow band around that value draws thin cracks
  // rather than spots.
  const double crack = std::fabs(FractalNoise(x, y, 48, 3, 42) - 0.5);
  if (crack < 0.012) b -= 0.25;
  return b;
}

double LavaShade(int x, int y, int distance) {
  const double flow = FractalNoise(x + 0.5 * y, y, 28, 4, 51);
  double b = 0.25 + 0.75 * std::pow(flow, 1.6) * 1.5;
  if (std::fabs(FractalNoise(x, y, 20, 2, 52) - 0.5) < 0.04) b += 0.35;  // bright veins
  // The crust overrides flow and veins: distances 1, 2 and 3 give 0.13, 0.18 and 0.23.
  if (distance <= 3) b = 0.08 + 0.05 * distance;                         // cooled crust
  return b;
}

double WoodShade(int x, int y) {
  const int u = x % 40, v = y % 40;
  if (u < 4 || v < 4 || u > 35 || v > 35) {
    double b = 0.62;
    if (u < 1 || v < 1) b = 0.85;
    if (u > 38 || v > 38) b = 0.2;
    return b + (Hash01(x, y, 61) - 0.5) * 0.06;
  }
  if (std::abs(u - v) <= 2) return 0.66 - (u - v == 2 ? 0.25 : 0.0);  // diagonal brace
  // Scaling x down and y up stretches the noise into horizontal grain.
  double b = 0.45 + (FractalNoise(x * 0.25, y * 3.0, 6, 2, 62) - 0.5) * 0.25;
  if ((v - 4) % 8 == 0) b -= 0.2;  // plank gaps
  return b;
}

}  // namespace

world::MapImage Paint(const MapPlan& plan) {
  world::MapImage image;
  image.width = plan.Width();
  image.height = plan.Height();
  BuildPalette(&image);
  image.indices.assign(static_cast<size_t>(image.width) * image.height, 0);
  // The cap must stay at 30 or more, where RockShade stops brightening.
  const std::vector<int> distance = FloorDistance(plan, 40);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const Material m = plan.At(x, y);
      if (m == kFloor) continue;
      const int d = distance[static_cast<size_t>(y) * image.width + x];
      double b = 0.5;
      switch (m) {
        case kStone:
          b = StoneShade(x, y);
          break;
        case kBrick:
          b = BrickShade(x, y);
          break;
        case kMetal:
          b = MetalShade(x, y);
          break;
        case kRock:
          b = RockShade(x, y, d);
          break;
        case kLava:
          b = LavaShade(x, y, d);
          break;
        case kWood:
          b = WoodShade(x, y);
          break;
        default:
          break;
      }
      if (m != kLava) b += EdgeLight(plan, x, y);
      image.indices[static_cast<size_t>(y) * image.width + x] = Shade(m, b);
    }
  return image;
}

}  // namespace mapgen
