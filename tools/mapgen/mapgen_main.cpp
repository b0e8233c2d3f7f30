// kbmapgen: writes the shipped maps' sources (<name>.png and <name>.txt)
// into a directory, normally baseru/maps of the source tree.  Run by hand
// when a layout changes; its output is committed and built into .kmp files
// by `kbtool map build` at build time.
//
//   kbmapgen <dir>
//
// Before writing, it checks each plan: spawn boxes on open floor and apart,
// route segments with clearance for a player box.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/main_guard.h"
#include "tools/kbtool/map_png.h"
#include "tools/mapgen/map_plan.h"
#include "tools/mapgen/painter.h"

namespace {

bool BoxIsFloor(const mapgen::MapPlan& m, int x0, int y0, int x1, int y1) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (!m.IsFloor(x, y)) return false;
  return true;
}

bool CheckSpawns(const mapgen::MapPlan& m) {
  bool ok = true;
  for (int s = 0; s < world::kSpawnPoints; ++s) {
    const world::SpawnPoint& a = m.text.spawns[s];
    if (!BoxIsFloor(m, a.x, a.y, a.x + 39, a.y + 39)) {
      std::fprintf(stderr, "%s: spawn %d is not on open floor\n", m.Name().c_str(), s + 1);
      ok = false;
    }
    for (int t = 0; t < s; ++t) {
      const world::SpawnPoint& b = m.text.spawns[t];
      if (std::abs(a.x - b.x) < 40 && std::abs(a.y - b.y) < 40) {
        std::fprintf(stderr, "%s: spawns %d and %d overlap\n", m.Name().c_str(), t + 1, s + 1);
        ok = false;
      }
    }
  }
  return ok;
}

// Every point of every segment keeps a square of half-size `clearance`
// around the walking centre free of walls.
bool CheckRoutes(const mapgen::MapPlan& m, int clearance) {
  bool ok = true;
  const world::RouteRecord& r = m.text.routes;
  for (int route = 0; route < world::kRoutes; ++route) {
    const int n = r.RouteLength[route];
    for (int p = 0; p < n; ++p) {
      const int ax = r.RoutePoints[p].x[route], ay = r.RoutePoints[p].y[route];
      const int bx = r.RoutePoints[(p + 1) % n].x[route], by = r.RoutePoints[(p + 1) % n].y[route];
      const int steps = std::max(std::abs(bx - ax), std::abs(by - ay));
      for (int k = 0; k <= steps; k += 2) {
        const int cx = ax + (bx - ax) * k / std::max(steps, 1),
                  cy = ay + (by - ay) * k / std::max(steps, 1);
        if (!BoxIsFloor(m, cx - clearance, cy - clearance, cx + clearance, cy + clearance)) {
          std::fprintf(stderr, "%s: route %d, segment %d grazes a wall near (%d, %d)\n",
                       m.Name().c_str(), route + 1, p + 1, cx, cy);
          ok = false;
          break;
        }
      }
    }
  }
  return ok;
}

bool WriteMap(const mapgen::MapPlan& m, const std::string& dir) {
  std::string error;
  if (!kbtool::WriteIndexedPng(dir + "/" + m.Name() + ".png", mapgen::Paint(m), &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
  }
  std::ofstream text(dir + "/" + m.Name() + ".txt", std::ios::binary);
  text << world::WriteMapText(m.text);
  return static_cast<bool>(text);
}

int Generate(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kbmapgen <dir>\n");
    return 2;
  }
  const mapgen::MapPlan plans[] = {mapgen::MakeArena(), mapgen::MakeFortress(),
                                   mapgen::MakeCanyon()};
  bool ok = true;
  for (const mapgen::MapPlan& m : plans) ok = CheckSpawns(m) && CheckRoutes(m, 36) && ok;
  if (!ok) return 1;
  for (const mapgen::MapPlan& m : plans)
    if (!WriteMap(m, argv[1])) return 1;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return platform::RunGuarded("kbmapgen", [&] { return Generate(argc, argv); });
}
