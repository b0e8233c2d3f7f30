// kbmapgen: writes the shipped maps' sources (<name>.png and <name>.txt)
// into a directory, normally baseru/maps of the source tree.  Run by hand
// when a layout changes; its output is committed and built into .kmp files
// by `kbtool map build` at build time.
//
//   kbmapgen <dir>
//
// Before writing, it checks each plan: route segments with clearance for a
// player box, and everything the map checker asks of a map.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "game/world/map_check.h"
#include "game/world/map_text.h"
#include "platform/file_access.h"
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

// The map as the game will load it passes the map checker.
bool CheckAsBuilt(const mapgen::MapPlan& m, const world::MapImage& picture) {
  std::vector<uint8_t> file;
  std::string error;
  if (!world::EncodeKmp(m.text, picture, &file, &error)) {
    std::fprintf(stderr, "%s: %s\n", m.Name().c_str(), error.c_str());
    return false;
  }
  const std::vector<world::MapProblem> problems = world::CheckMapFile(file);
  for (const world::MapProblem& p : problems)
    std::fprintf(stderr, "%s: %s\n", m.Name().c_str(), p.what.c_str());
  return problems.empty();
}

// Whole files through the file-access helper: a run that fails half-way
// leaves each source old or new, never cut off.
bool WriteMap(const mapgen::MapPlan& m, const world::MapImage& picture, const std::string& dir) {
  const std::string png = dir + "/" + m.Name() + ".png", text = dir + "/" + m.Name() + ".txt";
  std::string error;
  if (!kbtool::WriteIndexedPng(png, picture, &error)) {
    std::fprintf(stderr, "%s: %s\n", png.c_str(), error.c_str());
    return false;
  }
  if (!platform::WriteFileAtomically(text, world::WriteMapText(m.text), &error)) {
    std::fprintf(stderr, "%s: %s\n", text.c_str(), error.c_str());
    return false;
  }
  return true;
}

int Generate(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kbmapgen <dir>\n");
    return 2;
  }
  const mapgen::MapPlan plans[] = {mapgen::MakeArena(), mapgen::MakeFortress(),
                                   mapgen::MakeCanyon()};
  std::vector<world::MapImage> pictures;
  bool ok = true;
  for (const mapgen::MapPlan& m : plans) {
    pictures.push_back(mapgen::Paint(m));
    ok = CheckRoutes(m, 36) && CheckAsBuilt(m, pictures.back()) && ok;
  }
  if (!ok) return 1;
  for (size_t k = 0; k < pictures.size(); ++k)
    if (!WriteMap(plans[k], pictures[k], argv[1])) return 1;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return platform::RunGuarded("kbmapgen", [&] { return Generate(argc, argv); });
}
