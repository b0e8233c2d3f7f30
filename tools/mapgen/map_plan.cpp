/*
 * Builds a plan as one material per pixel, stored row by row, with items, spawns and routes kept
 * beside it in the text record. The grid starts as floor and a later fill overwrites an earlier
 * one, so call order matters. Erode sees only the walls present when it runs: MakeCanyon adds its
 * blobs afterwards, and their edges stay as drawn.
 */
#include "tools/mapgen/map_plan.h"

#include <algorithm>

#include "tools/mapgen/noise.h"

namespace mapgen {

MapPlan::MapPlan(std::string name, int width, int height)
    : name_(std::move(name)),
      width_(width),
      height_(height),
      cells_(static_cast<size_t>(width) * height, kFloor) {}

void MapPlan::Fill(int x0, int y0, int x1, int y1, Material m) {
  x0 = std::max(x0, 0), y0 = std::max(y0, 0);
  x1 = std::min(x1, width_), y1 = std::min(y1, height_);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) cells_[static_cast<size_t>(y) * width_ + x] = m;
}

void MapPlan::FillBlob(int cx, int cy, int rx, int ry, double rough, Material m, uint32_t seed) {
  for (int y = std::max(cy - ry - 1, 0); y <= std::min(cy + ry + 1, height_ - 1); ++y)
    for (int x = std::max(cx - rx - 1, 0); x <= std::min(cx + rx + 1, width_ - 1); ++x) {
      const double dx = (x - cx) / double(rx), dy = (y - cy) / double(ry);
      // The noise lies in [0, 1), so it only eats inward: with rough 0.25 the edge wanders between
      // 0.75 and 1 of the radii.
      const double edge = 1.0 - rough * FractalNoise(x, y, 12, 2, seed);
      if (dx * dx + dy * dy <= edge * edge) cells_[static_cast<size_t>(y) * width_ + x] = m;
    }
}

void MapPlan::Border(int t, Material m) {
  Fill(0, 0, width_, t, m);
  Fill(0, height_ - t, width_, height_, m);
  Fill(0, 0, t, height_, m);
  Fill(width_ - t, 0, width_, height_, m);
}

void MapPlan::Erode(Material m, int depth, uint32_t seed) {
  // Capped one past depth, so that walls too deep to wear still read as deeper than depth.
  const std::vector<int> distance = FloorDistance(*this, depth + 1);
  std::vector<Material> next = cells_;
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      const size_t k = static_cast<size_t>(y) * width_ + x;
      if (cells_[k] != m || distance[k] > depth) continue;
      // Keep the outer frame whole so the map edge stays closed.
      if (x < 8 || y < 8 || x >= width_ - 8 || y >= height_ - 8) continue;
      const double n = FractalNoise(x, y, 24, 3, seed);
      // With depth 14 and n = 0.5 the limit is 11.2 - 4.9 = 6.3, so walls 1 to 6 pixels from floor
      // go; n below 0.26 removes nothing.
      if (distance[k] < n * depth * 1.6 - depth * 0.35) next[k] = kFloor;
    }
  cells_.swap(next);
}

void MapPlan::Item(int column, int row, int kind) {
  text.items[column][row] = static_cast<uint8_t>(kind);
}

void MapPlan::Spawn(int n, int x, int y) { text.spawns[n - 1] = {x, y}; }

void MapPlan::Route(int r, std::vector<Point> points) {
  text.routes.RouteLength[r - 1] = static_cast<uint8_t>(points.size());
  for (size_t p = 0; p < points.size(); ++p) {
    text.routes.RoutePoints[p].x[r - 1] = points[p].x;
    text.routes.RoutePoints[p].y[r - 1] = points[p].y;
  }
}

}  // namespace mapgen
