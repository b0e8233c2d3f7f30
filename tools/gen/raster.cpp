/*
 * Paints anti-aliased vector shapes onto a float RGBA pixel grid. The shape and paint builders
 * return closures holding their parameters by value, so they outlive the call that made them.
 * Filling maps the shape's bounding box through the current transform to a pixel box, maps each
 * pixel centre back to design space, turns the distance there into coverage and blends in the
 * paint's colour. The transform must therefore be set before a fill. Drawing another raster,
 * single-pixel blending and outlining ignore it and work in plain pixels.
 */
#include "tools/gen/raster.h"

#include <algorithm>
#include <cmath>

namespace gen {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kFar = 1e6f;

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
float Radians(float deg) { return deg * kPi / 180.0f; }

// Distance from a point to the segment (ax, ay)-(bx, by).
float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
  float dx = bx - ax, dy = by - ay;
  float len2 = dx * dx + dy * dy;
  // A zero-length segment uses its first end, which avoids dividing by zero; a capsule with equal
  // ends is then a circle.
  float t = len2 > 0 ? Clamp01(((px - ax) * dx + (py - ay) * dy) / len2) : 0;
  float qx = ax + t * dx - px, qy = ay + t * dy - py;
  return std::sqrt(qx * qx + qy * qy);
}

}  // namespace

Rgba Rgb(int r, int g, int b, float a) { return {r / 255.0f, g / 255.0f, b / 255.0f, a}; }

Rgba Mix(Rgba a, Rgba b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

Rgba Lit(Rgba c, float light) {
  // Above 1 the colour is blended towards white instead of multiplied, so no channel passes 1:
  // channel 0.4 at light 1.25 gives 0.4 + 0.6 * 0.25 = 0.55. Light 2 or more is pure white.
  if (light <= 1) return {c.r * light, c.g * light, c.b * light, c.a};
  float t = std::min(1.0f, light - 1);  // towards white
  return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}

Rgba WithAlpha(Rgba c, float a) { return {c.r, c.g, c.b, a}; }

Shape Circle(float cx, float cy, float r) {
  return {[=](float x, float y) { return std::hypot(x - cx, y - cy) - r; }, cx - r, cy - r, cx + r,
          cy + r};
}

Shape Ellipse(float cx, float cy, float rx, float ry, float angle_deg) {
  float c = std::cos(Radians(angle_deg)), s = std::sin(Radians(angle_deg));
  // The larger radius bounds the ellipse at every angle, so the box needs no trigonometry.
  float ext = std::max(rx, ry);
  return {[=](float x, float y) {
            float dx = x - cx, dy = y - cy;
            float u = dx * c + dy * s, v = -dx * s + dy * c;
            // Scaled-circle approximation, exact enough at sprite sizes.
            float k = std::hypot(u / rx, v / ry);
            // At the exact centre the gradient is zero too, and the division below would give NaN.
            if (k == 0) return -std::min(rx, ry);
            float grad = std::hypot(u / (rx * rx), v / (ry * ry));
            // Dividing by the gradient turns the ratio k into a length. With rx 4, ry 2 and the
            // point (6, 0), k is 1.5 and grad 0.375, giving the true distance 2.
            return k * (k - 1) / grad;
          },
          cx - ext, cy - ext, cx + ext, cy + ext};
}

Shape Capsule(float x0, float y0, float x1, float y1, float r) {
  return {[=](float x, float y) { return SegmentDistance(x, y, x0, y0, x1, y1) - r; },
          std::min(x0, x1) - r, std::min(y0, y1) - r, std::max(x0, x1) + r, std::max(y0, y1) + r};
}

Shape Box(float cx, float cy, float hw, float hh, float round, float angle_deg) {
  float c = std::cos(Radians(angle_deg)), s = std::sin(Radians(angle_deg));
  float ext = std::hypot(hw, hh);
  return {[=](float x, float y) {
            float dx = x - cx, dy = y - cy;
            float u = std::fabs(dx * c + dy * s), v = std::fabs(-dx * s + dy * c);
            // The box is shrunk by the corner radius, measured, then grown back by it. With hw 2,
            // hh 3, round 1, the point (2, 0) has qx 1 and qy -2, so the result is 1 + 0 - 1 = 0,
            // on the edge.
            float qx = u - (hw - round), qy = v - (hh - round);
            float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
            return outside + std::min(std::max(qx, qy), 0.0f) - round;
          },
          cx - ext, cy - ext, cx + ext, cy + ext};
}

Shape Polygon(std::vector<float> xy) {
  float x0 = kFar, y0 = kFar, x1 = -kFar, y1 = -kFar;
  // Coordinates are read in pairs; an odd one at the end is ignored.
  for (size_t i = 0; i + 1 < xy.size(); i += 2) {
    x0 = std::min(x0, xy[i]), x1 = std::max(x1, xy[i]);
    y0 = std::min(y0, xy[i + 1]), y1 = std::max(y1, xy[i + 1]);
  }
  return {[xy](float x, float y) {
            size_t n = xy.size() / 2;
            float best = kFar;
            bool inside = false;
            // j trails i and starts at the last vertex, so the closing edge is included without
            // repeating the first point.
            for (size_t i = 0, j = n - 1; i < n; j = i++) {
              float ax = xy[2 * j], ay = xy[2 * j + 1], bx = xy[2 * i], by = xy[2 * i + 1];
              best = std::min(best, SegmentDistance(x, y, ax, ay, bx, by));
              // Even-odd test: each edge crossed to the right of the point flips the state. The
              // uneven comparison counts a shared vertex once and skips horizontal edges, so ay -
              // by is never zero here.
              if ((by > y) != (ay > y) && x < (ax - bx) * (y - by) / (ay - by) + bx)
                inside = !inside;
            }
            return inside ? -best : best;
          },
          x0, y0, x1, y1};
}

Shape Ring(float cx, float cy, float r, float half_width) {
  float e = r + half_width;
  // Distance to the circle line less half the band: r 5 and half_width 1 fill radii 4 to 6.
  return {[=](float x, float y) { return std::fabs(std::hypot(x - cx, y - cy) - r) - half_width; },
          cx - e, cy - e, cx + e, cy + e};
}

Shape Union(Shape a, Shape b) {
  return {[a, b](float x, float y) { return std::min(a.sdf(x, y), b.sdf(x, y)); },
          std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

Shape Subtract(Shape a, Shape b) {
  // Cutting b away cannot enlarge a, so a's box still holds.
  return {[a, b](float x, float y) { return std::max(a.sdf(x, y), -b.sdf(x, y)); }, a.x0, a.y0,
          a.x1, a.y1};
}

Shape Intersect(Shape a, Shape b) {
  return {[a, b](float x, float y) { return std::max(a.sdf(x, y), b.sdf(x, y)); },
          std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

Paint Solid(Rgba c) {
  return [c](float, float) { return c; };
}

Paint Linear(float x0, float y0, Rgba c0, float x1, float y1, Rgba c1) {
  float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
  return [=](float x, float y) {
    // Only the position along the axis counts, and beyond the ends the end colours continue.
    // Coinciding ends give c0 everywhere.
    float t = len2 > 0 ? Clamp01(((x - x0) * dx + (y - y0) * dy) / len2) : 0;
    return Mix(c0, c1, t);
  };
}

Paint Radial(float cx, float cy, float r, Rgba inner, Rgba outer) {
  return
      [=](float x, float y) { return Mix(inner, outer, Clamp01(std::hypot(x - cx, y - cy) / r)); };
}

Paint Sphere(float cx, float cy, float r, Rgba base) {
  return [=](float x, float y) {
    float u = (x - cx) / r, v = (y - cy) / r;
    // Capped at 1 so that points beyond the radius get the rim's shade instead of the root of a
    // negative number. Ellipses painted with a sphere of another size depend on this.
    float d2 = std::min(1.0f, u * u + v * v);
    float nz = std::sqrt(1 - d2);
    // Light from the upper left and towards the viewer.
    float diffuse = Clamp01(-0.5f * u - 0.5f * v + 0.7f * nz);
    float spec = std::pow(Clamp01(-0.4f * u - 0.4f * v + 0.82f * nz), 18.0f);
    Rgba c = Lit(base, 0.45f + 0.75f * diffuse);
    // White takes the base's alpha, so the highlight changes colour but not opacity.
    return Mix(c, Rgba{1, 1, 1, base.a}, spec * 0.7f);
  };
}

Paint CylinderY(float cx, float hw, Rgba base) {
  return [=](float x, float) {
    float u = Clamp01((x - cx) / hw * 0.5f + 0.5f);  // 0 left .. 1 right
    // Light falls from 1.25 at the left edge through 0.875 in the middle to 0.5 at the right; Lit
    // whitens the part above 1.
    float light = 1.25f - 0.75f * u;
    if (u > 0.2f && u < 0.35f) light += 0.25f;  // highlight stripe
    return Lit(base, light);
  };
}

Paint CylinderX(float cy, float hh, Rgba base) {
  return [=](float, float y) {
    float v = Clamp01((y - cy) / hh * 0.5f + 0.5f);
    float light = 1.25f - 0.75f * v;
    if (v > 0.2f && v < 0.35f) light += 0.25f;
    return Lit(base, light);
  };
}

Raster::Raster(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height) {}

void Raster::Over(int x, int y, Rgba c, float coverage) {
  // Pixels off the raster are dropped, so Draw may place a picture partly outside.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  float sa = Clamp01(c.a * coverage);
  if (sa <= 0) return;
  Rgba& d = At(x, y);
  float oa = sa + d.a * (1 - sa);
  if (oa <= 0) return;
  // Straight alpha needs weighted colours divided by the new alpha. Alpha 0.5 over 0.5 gives oa
  // 0.75 and k 0.25, so the source counts two thirds. k must be taken before d.a is overwritten.
  float k = d.a * (1 - sa);
  d.r = (c.r * sa + d.r * k) / oa;
  d.g = (c.g * sa + d.g * k) / oa;
  d.b = (c.b * sa + d.b * k) / oa;
  d.a = oa;
}

namespace {

// Pixel box covered by a design-space box under the transform.
void PixelBounds(const Xform& t, const Shape& s, int w, int h, int* px0, int* py0, int* px1,
                 int* py1) {
  float c = std::cos(Radians(t.angle_deg)), sn = std::sin(Radians(t.angle_deg));
  float xs[4] = {s.x0, s.x1, s.x1, s.x0}, ys[4] = {s.y0, s.y0, s.y1, s.y1};
  float minx = kFar, miny = kFar, maxx = -kFar, maxy = -kFar;
  // Any corner can be the extreme one after a turn, so all four are mapped. The box is then
  // widened by two pixels for soft edges and clipped; a shape wholly outside ends with its last
  // pixel before its first, and nothing is visited.
  for (int i = 0; i < 4; ++i) {
    float X = t.ox + t.scale * (xs[i] * c - ys[i] * sn);
    float Y = t.oy + t.scale * (xs[i] * sn + ys[i] * c);
    minx = std::min(minx, X), maxx = std::max(maxx, X);
    miny = std::min(miny, Y), maxy = std::max(maxy, Y);
  }
  *px0 = std::max(0, static_cast<int>(std::floor(minx)) - 2);
  *py0 = std::max(0, static_cast<int>(std::floor(miny)) - 2);
  *px1 = std::min(w - 1, static_cast<int>(std::ceil(maxx)) + 2);
  *py1 = std::min(h - 1, static_cast<int>(std::ceil(maxy)) + 2);
}

template <class Fn>
void ForEachCovered(const Xform& t, const Shape& s, int w, int h, Fn fn) {
  int x0, y0, x1, y1;
  PixelBounds(t, s, w, h, &x0, &y0, &x1, &y1);
  float c = std::cos(Radians(t.angle_deg)), sn = std::sin(Radians(t.angle_deg));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      // Undoes the transform in reverse order: origin, scale, then rotation. The scale must not be
      // zero. Adding 0.5 samples the pixel's centre.
      float X = (x + 0.5f - t.ox) / t.scale, Y = (y + 0.5f - t.oy) / t.scale;
      float u = X * c + Y * sn, v = -X * sn + Y * c;
      // The distance is converted to pixels so that edges stay one pixel soft at any scale: 0
      // gives half coverage, -0.5 full, 0.5 none.
      float d = s.sdf(u, v) * t.scale;
      float cov = Clamp01(0.5f - d);
      if (cov > 0) fn(x, y, u, v, cov);
    }
}

}  // namespace

void Raster::Fill(const Shape& shape, const Paint& paint, float opacity) {
  ForEachCovered(xform_, shape, width_, height_, [&](int x, int y, float u, float v, float cov) {
    // The paint is asked at the design-space point, so gradients and highlights turn and scale
    // with the shape.
    Over(x, y, paint(u, v), cov * opacity);
  });
}

void Raster::Clear(Rgba c) { std::fill(pixels_.begin(), pixels_.end(), c); }

void Raster::Draw(const Raster& src, int x, int y, float opacity) {
  for (int j = 0; j < src.Height(); ++j)
    for (int i = 0; i < src.Width(); ++i) Over(x + i, y + j, src.At(i, j), opacity);
}

void Outline(Raster& r, Rgba c) {
  // Neighbours are tested on a copy; otherwise fresh rim pixels would count as solid and the rim
  // would spread right and down during the scan.
  Raster copy = r;
  auto solid = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < copy.Width() && y < copy.Height() && copy.At(x, y).a >= 0.5f;
  };
  for (int y = 0; y < r.Height(); ++y)
    for (int x = 0; x < r.Width(); ++x) {
      if (solid(x, y)) continue;
      if (solid(x - 1, y) || solid(x + 1, y) || solid(x, y - 1) || solid(x, y + 1)) {
        Rgba& d = r.At(x, y);
        // A soft edge pixel keeps a little of its colour under the rim: alpha 0.4 leaves 20
        // percent. It then becomes fully opaque.
        d = Mix(WithAlpha(c, 1), WithAlpha(d, 1), d.a * 0.5f);
        d.a = 1;
      }
    }
}

}  // namespace gen
