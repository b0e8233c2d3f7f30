#include "tools/gen/icon_art.h"

#include <cmath>
#include <filesystem>
#include <vector>

#include "tools/gen/art.h"
#include "tools/gen/image_io.h"
#include "tools/gen/model_art.h"
#include "tools/gen/outputs.h"

namespace gen {
namespace {

constexpr float kPi = 3.14159265f;
// Design units: the icon is 64 x 64 of them at every size.
constexpr float kDesign = 64;

// A body point (bx, by) of a figure at (cx, cy), turned by angle_deg and
// scaled by k, in design units.
void BodyToDesign(float cx, float cy, float k, float angle_deg, float bx, float by, float* x,
                  float* y) {
  const float a = angle_deg * kPi / 180, c = std::cos(a), s = std::sin(a);
  *x = cx + k * (bx * c - by * s);
  *y = cy + k * (bx * s + by * c);
}

// A star-shaped burst: `points` spikes between radii inner and outer.
Shape Burst(float cx, float cy, float inner, float outer, int points, float turn) {
  std::vector<float> xy;
  for (int i = 0; i < points * 2; ++i) {
    const float r = (i % 2 == 0) ? outer * (0.85f + 0.15f * ((i / 2) % 3) / 2) : inner;
    const float a = turn + i * kPi / points;
    xy.push_back(cx + r * std::cos(a));
    xy.push_back(cy + r * std::sin(a));
  }
  return Polygon(xy);
}

// The floor tile; the glow stays inside it.
Shape Floor() { return Box(32, 32, 29, 29, 8); }

void Tile(Raster& r, bool plates) {
  r.Fill(Box(32, 32, 30.5f, 30.5f, 9), Rgb(14, 15, 20));
  const Shape floor = Floor();
  r.Fill(floor, Linear(4, 4, Rgb(86, 92, 108), 60, 60, Rgb(38, 40, 50)));
  // Floor plates, as on the maps; the smallest sizes leave them out.
  for (float at : {20.0f, 44.0f}) {
    if (!plates) break;
    r.Fill(Intersect(floor, Box(at, 32, 0.45f, 32)), Rgb(30, 32, 40), 0.7f);
    r.Fill(Intersect(floor, Box(32, at, 32, 0.45f)), Rgb(30, 32, 40), 0.7f);
  }
}

void Blast(Raster& r, float x, float y) {
  r.Fill(Intersect(Circle(x, y, 17), Floor()),
         Radial(x, y, 17, Rgb(255, 200, 80, 0.8f), Rgb(255, 90, 20, 0.0f)));
  r.Fill(Burst(x, y, 6.5f, 14, 9, 0.3f), Radial(x, y, 14, Rgb(255, 236, 150), Rgb(220, 60, 16)));
  r.Fill(Burst(x, y, 3.5f, 8, 7, 0.9f), Radial(x, y, 8, Rgb(255, 255, 230), Rgb(255, 170, 40)));
}

// Smoke puffs from the muzzle to the blast, thinning towards the blast.
void Trail(Raster& r, float x0, float y0, float x1, float y1) {
  constexpr int kPuffs = 6;
  for (int i = 0; i < kPuffs; ++i) {
    const float t = (i + 0.5f) / kPuffs;
    const float x = x0 + (x1 - x0) * t, y = y0 + (y1 - y0) * t;
    r.Fill(Circle(x, y, 2.4f - 1.2f * t), Rgb(210, 210, 214), 0.75f - 0.4f * t);
  }
}

}  // namespace

bool WriteIcons(const std::string& dir, std::string* error) {
  for (int size : kIconSizes) {
    const std::string folder =
        dir + "/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (!WritePngRgba(folder + "/klatsboy.png", GameIcon(size))) {
      *error = "cannot write " + folder + "/klatsboy.png";
      return false;
    }
  }
  return true;
}

Raster GameIcon(int size) {
  Raster r(size, size);
  const float unit = size / kDesign;
  r.Place(0, 0, unit);
  Tile(r, size >= 32);

  // The hero stands low left, turned up and to the right, towards the blast.
  constexpr float kFigure = 1.3f;  // times the size of the walk frames
  const float cx = 23, cy = 41, angle = 40, k = 1.2f * kFigure;
  float gun_x, gun_y, muzzle_x, muzzle_y;
  BodyToDesign(cx, cy, k, angle, 4.8f, -8.5f, &gun_x, &gun_y);
  // The launcher's muzzle is 11.5 weapon units ahead of its centre.
  BodyToDesign(cx, cy, k, angle, 4.8f, -8.5f - 11.5f * kFigure / k, &muzzle_x, &muzzle_y);
  const float blast_x = 49, blast_y = 15;
  Blast(r, blast_x, blast_y);
  Trail(r, muzzle_x, muzzle_y, blast_x, blast_y);

  r.Place(gun_x * unit, gun_y * unit, unit * kFigure, angle);
  DrawWeapon(r, 6);
  // Red armour with a gold visor: the colour that stands out on a desktop.
  ModelLook look{Rgb(178, 46, 36),  Rgb(60, 52, 50),  Rgb(150, 38, 30),
                 Rgb(255, 186, 60), Rgb(104, 90, 64), Rgb(214, 84, 60)};
  DrawStandingFigure(r, look, cx * unit, cy * unit, kFigure * unit, angle);
  return r;
}

}  // namespace gen
