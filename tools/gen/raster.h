// A small software painter for the generated art: an RGBA float raster and
// anti-aliased shapes given by signed distance functions.
//
// Shapes are described in "design" coordinates; the raster's current
// transform (origin, uniform scale, rotation) maps them to pixels, so one
// drawing routine can paint a weapon upright at 10x23 for the hand and
// turned and enlarged for the floor item.  Edges are soft over one pixel.
// Colours are straight (not premultiplied) RGBA with channels 0..1.
#pragma once

#include <functional>
#include <vector>

namespace gen {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;
};

Rgba Rgb(int r, int g, int b, float a = 1.0f);
Rgba Mix(Rgba a, Rgba b, float t);
// Multiplies the colour channels (light > 1 brightens, < 1 darkens).
Rgba Lit(Rgba c, float light);
Rgba WithAlpha(Rgba c, float a);

// Signed distance in design units (negative inside) and the design-space
// bounding box outside which the shape is empty.
struct Shape {
  std::function<float(float, float)> sdf;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

Shape Circle(float cx, float cy, float r);
Shape Ellipse(float cx, float cy, float rx, float ry, float angle_deg = 0);
// A line segment thickened to radius r (round caps): limbs, barrels, trails.
Shape Capsule(float x0, float y0, float x1, float y1, float r);
// A box of half sizes hw, hh with rounded corners, turned by angle.
Shape Box(float cx, float cy, float hw, float hh, float round = 0, float angle_deg = 0);
Shape Polygon(std::vector<float> xy);  // x0, y0, x1, y1, ... (any winding)
Shape Ring(float cx, float cy, float r, float half_width);
Shape Union(Shape a, Shape b);
Shape Subtract(Shape a, Shape b);
Shape Intersect(Shape a, Shape b);

// Colour at a design-space point.
using Paint = std::function<Rgba(float, float)>;
Paint Solid(Rgba c);
Paint Linear(float x0, float y0, Rgba c0, float x1, float y1, Rgba c1);
Paint Radial(float cx, float cy, float r, Rgba inner, Rgba outer);
// A ball lit from the upper left: base colour with a shaded rim and a
// highlight.
Paint Sphere(float cx, float cy, float r, Rgba base);
// A cylinder along the y axis (x from cx - hw to cx + hw), lit from the left.
Paint CylinderY(float cx, float hw, Rgba base);
Paint CylinderX(float cy, float hh, Rgba base);

struct Xform {
  float ox = 0, oy = 0, scale = 1, angle_deg = 0;
};

class Raster {
 public:
  Raster(int width = 0, int height = 0);
  int Width() const { return width_; }
  int Height() const { return height_; }
  Rgba& At(int x, int y) { return pixels_[y * width_ + x]; }
  const Rgba& At(int x, int y) const { return pixels_[y * width_ + x]; }

  void SetXform(const Xform& t) { xform_ = t; }
  const Xform& GetXform() const { return xform_; }
  // Convenience: design units = pixels scaled by s around the origin.
  void Place(float ox, float oy, float scale = 1, float angle_deg = 0) {
    xform_ = {ox, oy, scale, angle_deg};
  }

  // Source-over compositing of one pixel; coverage multiplies alpha.
  void Over(int x, int y, Rgba c, float coverage = 1.0f);
  void Fill(const Shape& shape, const Paint& paint, float opacity = 1.0f);
  void Fill(const Shape& shape, Rgba c, float opacity = 1.0f) { Fill(shape, Solid(c), opacity); }
  void Clear(Rgba c = {});
  // Composites another raster with its top-left at (x, y).
  void Draw(const Raster& src, int x, int y, float opacity = 1.0f);

 private:
  int width_, height_;
  std::vector<Rgba> pixels_;
  Xform xform_;
};

// Adds a one-pixel rim of colour c around every pixel of alpha >= 0.5 whose
// 4-neighbour is see-through.
void Outline(Raster& r, Rgba c);

}  // namespace gen
