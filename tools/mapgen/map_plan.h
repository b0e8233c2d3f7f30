// A map as the generator plans it: a material per pixel, items, spawn
// points and routes, before the walls are painted into palette indices.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/world/map_text.h"

namespace mapgen {

// Materials of wall pixels; kFloor is open floor.
enum Material : uint8_t { kFloor = 0, kStone, kBrick, kMetal, kRock, kLava, kWood, kMaterials };

struct Point {
  int x, y;
};

class MapPlan {
 public:
  MapPlan(std::string name, int width, int height);

  const std::string& Name() const { return name_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  Material At(int x, int y) const { return cells_[static_cast<size_t>(y) * width_ + x]; }
  bool IsFloor(int x, int y) const {
    return x >= 0 && y >= 0 && x < width_ && y < height_ && At(x, y) == kFloor;
  }

  // Fills [x0, x1) x [y0, y1), clipped to the map.
  void Fill(int x0, int y0, int x1, int y1, Material m);
  // The ellipse centred on (cx, cy) with radii rx, ry, roughened by noise
  // of the given amplitude (0 = smooth).
  void FillBlob(int cx, int cy, int rx, int ry, double rough, Material m, uint32_t seed);
  // A frame of the given thickness just inside the map's edge.
  void Border(int thickness, Material m);
  // Wall material `m` bordering floor within `depth` pixels is worn away
  // where the noise says so: edges become ragged, never narrower.
  void Erode(Material m, int depth, uint32_t seed);

  void Item(int column, int row, int kind);
  // Spawn n (1..10): top-left corner of the player box.
  void Spawn(int n, int x, int y);
  // Route r (1..7): waypoints in order, in map pixels.
  void Route(int r, std::vector<Point> points);

  world::MapText text;

 private:
  std::string name_;
  int width_, height_;
  std::vector<Material> cells_;
};

// The three shipped maps.
MapPlan MakeArena();
MapPlan MakeFortress();
MapPlan MakeCanyon();

}  // namespace mapgen
