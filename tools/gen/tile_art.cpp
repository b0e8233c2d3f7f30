// The background texture: eight seamless 160 x 160 floor tiles in one
// 640 x 320 image (patterns numbered row by row).  Every noise and every
// feature wraps at 160 pixels, so tiles meet without seams; colours are kept
// muted so that the map's walls and the sprites stand out.
#include <algorithm>
#include <cmath>

#include "tools/gen/art.h"
#include "tools/gen/rng.h"

namespace gen {
namespace {

constexpr int kTile = 160;
constexpr float kPi = 3.14159265f;

// Tileable fractal noise with `cells` lattice cells across the tile.
float N(float x, float y, int cells, int octaves, uint32_t seed) {
  // Maps the tile's 160 pixels onto exactly `cells` lattice cells, so with 6 cells x = 80 lands on
  // 3. The same count goes to Fbm as the period; the two must agree or the edges stop matching.
  return Fbm(x * cells / kTile, y * cells / kTile, cells, octaves, seed);
}

// Wrapped difference of two coordinates on the tile.
float Wrap(float d) {
  // One correction is enough only while d lies within one tile either way: 150 becomes -10, the
  // short way round.
  if (d > kTile / 2) d -= kTile;
  if (d < -kTile / 2) d += kTile;
  return d;
}

// Nearest and second-nearest jittered grid points (cells x cells), wrapped.
void Voronoi(float x, float y, int cells, uint32_t seed, float* f1, float* f2, int* id) {
  float size = static_cast<float>(kTile) / cells;
  int cx = static_cast<int>(x / size), cy = static_cast<int>(y / size);
  *f1 = *f2 = 1e9f;
  for (int j = -1; j <= 1; ++j)
    for (int i = -1; i <= 1; ++i) {
      // The remainder of a negative number is negative in C++, so cells are added before the
      // second one: -1 of 6 becomes 5. The id is built from these wrapped indexes, so a stone
      // crossing the tile edge keeps one id and one shade.
      int gx = ((cx + i) % cells + cells) % cells, gy = ((cy + j) % cells + cells) % cells;
      // Jitter covers only the middle 0.6 of a cell, which keeps points of neighbouring cells at
      // least 0.4 of a cell apart.
      float px = (gx + 0.2f + 0.6f * Hash01(gx, gy, seed)) * size;
      float py = (gy + 0.2f + 0.6f * Hash01(gx, gy, seed + 1)) * size;
      float d = std::hypot(Wrap(px - x), Wrap(py - y));
      if (d < *f1) {
        *f2 = *f1, *f1 = d, *id = gx + gy * cells;
      } else if (d < *f2) {
        *f2 = d;
      }
    }
}

Rgba Cobbles(float x, float y) {
  float f1, f2;
  int id;
  Voronoi(x, y, 6, 11, &f1, &f2, &id);
  // The difference is zero halfway between two stones and grows inwards. Up to 1.5 is mortar, from
  // 4.5 on is stone, and 3 is an even mix.
  float edge = f2 - f1;
  float grain = N(x, y, 16, 3, 12);
  Rgba stone = Lit(Rgb(110, 106, 98), 0.88f + 0.18f * Hash01(id, 0, 13) + 0.18f * (grain - 0.5f));
  Rgba mortar = Rgb(76, 73, 68);
  float t = std::clamp((edge - 1.5f) / 3.0f, 0.0f, 1.0f);
  Rgba c = Mix(mortar, stone, t);
  if (t > 0 && t < 1) c = Lit(c, 0.92f);
  return c;
}

Rgba MetalPlates(float x, float y) {
  float u = std::fmod(x, 80.0f), v = std::fmod(y, 80.0f);
  Rgba base = Lit(Rgb(96, 100, 104), 0.9f + 0.2f * N(x, y, 8, 3, 21));
  // Diamond tread: short raised bars alternating direction.
  int gx = static_cast<int>(u / 10), gy = static_cast<int>(v / 10);
  float lx = std::fmod(u, 10.0f) - 5, ly = std::fmod(v, 10.0f) - 5;
  float a = ((gx + gy) % 2 == 0) ? 0.785f : -0.785f;
  // Turns the offset from the cell centre into the bar's own axes, at 45 degrees either way, so
  // the bar is a plain 6.4 by 1.8 box test.
  float along = lx * std::cos(a) + ly * std::sin(a), across = -lx * std::sin(a) + ly * std::cos(a);
  if (std::fabs(along) < 3.2f && std::fabs(across) < 0.9f)
    base = Lit(base, across < 0 ? 1.12f : 0.88f);
  // Bevelled plate edges and rivets.
  if (u < 2 || v < 2) base = Lit(base, 1.2f);
  // Follows the highlight, so a corner on both edges gets 1.2 times 0.55.
  if (u > 77 || v > 77) base = Lit(base, 0.55f);
  for (float rx : {6.0f, 74.0f})
    for (float ry : {6.0f, 74.0f}) {
      float d = std::hypot(u - rx, v - ry);
      // Replaces the colour instead of scaling it, so a rivet hides any tread beneath; the shade
      // falls towards the lower right.
      if (d < 2.6f) base = Lit(Rgb(130, 134, 138), 1.1f - 0.15f * (u - rx + v - ry));
    }
  float grime = N(x, y, 5, 4, 22);
  return Lit(base, 0.82f + 0.28f * grime);
}

Rgba Grass(float x, float y) {
  float n = N(x, y, 6, 4, 31), fine = N(x, y, 40, 2, 32);
  Rgba c = Mix(Rgb(66, 92, 48), Rgb(96, 118, 60), n);
  // Only noise above 0.6 shows as dry: 0.8 mixes in 0.3 of the dry colour.
  c = Mix(c, Rgb(110, 104, 64), std::max(0.0f, N(x, y, 3, 2, 33) - 0.6f) * 1.5f);  // dry patches
  return Lit(c, 0.8f + 0.4f * fine);
}

Rgba Sand(float x, float y) {
  float warp = N(x, y, 4, 3, 41) * 12;
  // Ten ripples down and two bends across are whole cycles per tile; a fractional count would show
  // a seam.
  float ripple = std::sin((y + warp) * 2 * kPi * 10 / kTile + std::sin(x * 2 * kPi * 2 / kTile));
  float grain = Hash01(static_cast<int>(x), static_cast<int>(y), 42);
  Rgba c = Mix(Rgb(168, 150, 110), Rgb(190, 172, 128), N(x, y, 5, 3, 43));
  return Lit(c, 0.92f + 0.07f * ripple + 0.08f * (grain - 0.5f));
}

Rgba Ceramic(float x, float y) {
  float u = std::fmod(x, 40.0f), v = std::fmod(y, 40.0f);
  int tx = static_cast<int>(x / 40), ty = static_cast<int>(y / 40);
  // Grout returns early and so gets no gloss. The 40-pixel squares make an even four per side, so
  // the checker pattern continues into the next tile.
  if (u < 2 || v < 2) return Lit(Rgb(80, 80, 76), 0.9f + 0.2f * N(x, y, 20, 2, 51));
  Rgba c = ((tx + ty) % 2 == 0) ? Rgb(150, 146, 134) : Rgb(122, 124, 120);
  float gloss = 1.05f - 0.12f * (u + v) / 80;
  return Lit(c, gloss + 0.06f * (Hash01(tx, ty, 52) - 0.5f) + 0.08f * (N(x, y, 12, 3, 53) - 0.5f));
}

Rgba Dirt(float x, float y) {
  float n = N(x, y, 6, 5, 61);
  Rgba c = Mix(Rgb(84, 66, 48), Rgb(118, 96, 70), n);
  float f1, f2;
  int id;
  Voronoi(x, y, 10, 62, &f1, &f2, &id);
  float pebble = 2.0f + 3.0f * Hash01(id, 1, 63);
  // About a third of the points carry a pebble, with a radius of 2 to 5 pixels inside 16-pixel
  // cells. Separate hash inputs keep size and presence independent.
  if (Hash01(id, 2, 64) < 0.35f && f1 < pebble)
    c = Lit(Rgb(120, 112, 100), 1.1f - f1 / pebble * 0.4f);
  return Lit(c, 0.9f + 0.2f * Hash01(static_cast<int>(x), static_cast<int>(y), 65) - 0.1f);
}

Rgba Concrete(float x, float y) {
  float u = std::fmod(x, 80.0f), v = std::fmod(y, 80.0f);
  Rgba c = Lit(Rgb(118, 118, 114), 0.85f + 0.3f * N(x, y, 8, 5, 71));
  // Only the top and left edges are dark; the next slab supplies the other side of the joint.
  if (u < 1.5f || v < 1.5f) c = Lit(c, 0.6f);
  float speck = Hash01(static_cast<int>(x), static_cast<int>(y), 72);
  if (speck > 0.97f) c = Lit(c, 0.7f);
  return c;
}

Rgba Planks(float x, float y) {
  int row = static_cast<int>(y / 20);
  float v = std::fmod(y, 20.0f);
  float seam = Hash01(row, 0, 81) * kTile;
  // The wrapped distance lets a joint near x = 0 also darken pixels at the right edge of the tile.
  float du = std::fabs(Wrap(x - seam));
  Rgba wood = Mix(Rgb(110, 80, 52), Rgb(138, 104, 68), Hash01(row, 1, 82));
  // Three cells across and 48 down stretch the grain along the plank. Both periods are passed so
  // that each axis wraps, and the row in the seed gives each plank its own grain.
  float grain = Fbm(x * 3 / kTile, y * 48 / kTile, 3, 3, 83 + row, 48);
  Rgba c = Lit(wood, 0.8f + 0.35f * grain);
  if (v < 1.2f || du < 0.8f) c = Lit(c, 0.5f);
  return c;
}

Rgba Muted(Rgba c) {
  float grey = (c.r + c.g + c.b) / 3;
  return Mix(c, Rgba{grey, grey, grey, 1}, 0.3f);
}

}  // namespace

Raster BackgroundTiles() {
  using TileFn = Rgba (*)(float, float);
  // The position here is the pattern number, so reordering changes which floor a number shows.
  const TileFn tiles[8] = {Cobbles, MetalPlates, Grass, Sand, Ceramic, Dirt, Concrete, Planks};
  Raster r(4 * kTile, 2 * kTile);
  for (int t = 0; t < 8; ++t) {
    int ox = (t % 4) * kTile, oy = (t / 4) * kTile;
    for (int y = 0; y < kTile; ++y)
      for (int x = 0; x < kTile; ++x) {
        // Sampling at pixel centres keeps coordinates between 0.5 and 159.5, inside the range the
        // patterns' cell indexes expect.
        Rgba c = Muted(tiles[t](x + 0.5f, y + 0.5f));
        c.a = 1;
        r.At(ox + x, oy + y) = c;
      }
  }
  return r;
}

}  // namespace gen
