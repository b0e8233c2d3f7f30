// The map checker.  Each rule is one small pass over the map; the route
// legs are walked with the players' own wall resolution.
#include "game/world/map_check.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/world/collision.h"
#include "game/world/map_text.h"

namespace world {

namespace {

// Side of the square player box. A spawn is given by its top-left corner and a waypoint by its
// centre, so the two kinds of point differ by kHalfBox.
constexpr int kBox = 40;
constexpr int kHalfBox = kBox / 2;
constexpr int64_t kJoinRadiusSquared = 100;  // the bot joins a route within 10 px
constexpr int kLastTakeable = 29;
constexpr int kFirstDecoration = 25, kLastDecoration = 28;

using Problems = std::vector<MapProblem>;

void Add(Problems* out, int x, int y, std::string what) { out->push_back({x, y, std::move(what)}); }

// Coordinates come in as int64_t, so a sum such as a spawn's centre can be widened before it is
// printed.
std::string Pair(int64_t x, int64_t y) {
  return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

// The first wall pixel of the box x0..x1, y0..y1 (inclusive), if any.
bool FirstWall(const Tmap& map, int x0, int y0, int x1, int y1, int* wx, int* wy) {
  // The scan goes column by column, so the reported pixel is the topmost one in the leftmost
  // column that has a wall. Both far edges are included, so a 40 px box is passed as x .. x + 39.
  for (int x = x0; x <= x1; ++x)
    for (int y = y0; y <= y1; ++y)
      if (IsWall(map, x, y)) {
        *wx = x, *wy = y;
        return true;
      }
  return false;
}

// (x, y) is the top-left corner. On a 640x480 map the last place that fits is (600, 440), where
// 600 + 40 equals the width. The 64-bit arguments keep x + kBox from overflowing for the extreme
// coordinates that a map can hold.
bool BoxInsideMap(const Tmap& map, int64_t x, int64_t y) {
  return x >= 0 && y >= 0 && x + kBox <= map.Width && y + kBox <= map.Height;
}

void CheckSpawns(const Tmap& map, Problems* out) {
  for (int s = 0; s < kSpawnPoints; ++s) {
    const SpawnPoint& a = map.SpawnPoints[s];
    const std::string name = "spawn " + std::to_string(s + 1) + " at " + Pair(a.x, a.y);
    int wx = 0, wy = 0;
    // This test must come first: the wall scan runs only on a box that lies inside the map, so a
    // spawn with wild coordinates is reported once and never looked up in the grid.
    if (!BoxInsideMap(map, a.x, a.y))
      Add(out, a.x, a.y, name + ": the player box leaves the map");
    else if (FirstWall(map, a.x, a.y, a.x + kBox - 1, a.y + kBox - 1, &wx, &wy))
      Add(out, wx, wy, name + ": the player box overlaps a wall at " + Pair(wx, wy));
    // Looking back only at earlier spawns reports each overlapping pair once, under the higher
    // number. Boxes exactly 40 px apart on one axis touch but do not overlap.
    for (int t = 0; t < s; ++t) {
      const SpawnPoint& b = map.SpawnPoints[t];
      if (std::abs(int64_t{a.x} - b.x) < kBox && std::abs(int64_t{a.y} - b.y) < kBox)
        Add(out, a.x, a.y, name + ": the player box overlaps spawn " + std::to_string(t + 1));
    }
  }
}

// The bot's own test at spawn: a waypoint strictly within 10 px of the
// spawn box's centre.
bool CanJoin(const RouteRecord& routes, int route, const SpawnPoint& s) {
  const int64_t cx = int64_t{s.x} + kHalfBox, cy = int64_t{s.y} + kHalfBox;
  // RouteLength is a byte, so p stays below 255 and inside RoutePoints whatever the length holds.
  for (int p = 0; p < routes.RouteLength[route]; ++p) {
    const int64_t dx = cx - routes.RoutePoints[p].x[route];
    const int64_t dy = cy - routes.RoutePoints[p].y[route];
    // Squared distances avoid a square root. An offset of (6, 7) gives 85 and joins; (6, 8) gives
    // exactly 100 and does not.
    if (dx * dx + dy * dy < kJoinRadiusSquared) return true;
  }
  return false;
}

void CheckJoins(const Tmap& map, const RouteRecord& routes, int in_use, Problems* out) {
  for (int s = 0; s < kSpawnPoints; ++s) {
    const SpawnPoint& a = map.SpawnPoints[s];
    // Each spawn is tested against each route in use, so one badly placed spawn can give up to
    // seven problems.
    for (int r = 0; r < in_use; ++r)
      if (!CanJoin(routes, r, a))
        Add(out, a.x + kHalfBox, a.y + kHalfBox,
            "spawn " + std::to_string(s + 1) + " at " + Pair(a.x, a.y) + ": no waypoint of route " +
                std::to_string(r + 1) + " within 10 px of its centre " +
                Pair(int64_t{a.x} + kHalfBox, int64_t{a.y} + kHalfBox));
  }
}

// Works in two passes: first each waypoint as a standing place, then each leg as a walk. The
// caller passes only routes in use, so n is at least 1 and the modulo below is defined.
void CheckRoute(const Tmap& map, const RouteRecord& routes, int r, Problems* out) {
  const int n = routes.RouteLength[r];
  const std::string route = "route " + std::to_string(r + 1);
  bool waypoints_clear = true;
  for (int p = 0; p < n; ++p) {
    const int64_t x = routes.RoutePoints[p].x[r], y = routes.RoutePoints[p].y[r];
    int wx = 0, wy = 0;
    const std::string name = route + " waypoint " + std::to_string(p + 1) + " at " + Pair(x, y);
    // x and y are widened to int64_t, so taking off half a box cannot overflow. Once this test has
    // passed, the casts to int in the wall scan lose nothing.
    if (!BoxInsideMap(map, x - kHalfBox, y - kHalfBox)) {
      Add(out, static_cast<int>(x), static_cast<int>(y), name + ": the player box leaves the map");
      // The first pass goes on after a bad waypoint, so all bad waypoints of the route are
      // reported together.
      waypoints_clear = false;
    } else if (FirstWall(map, static_cast<int>(x) - kHalfBox + 3,
                         static_cast<int>(y) - kHalfBox + 3, static_cast<int>(x) + kHalfBox - 3,
                         static_cast<int>(y) + kHalfBox - 3, &wx, &wy)) {
      Add(out, wx, wy, name + ": the player box overlaps a wall at " + Pair(wx, wy));
      waypoints_clear = false;
    }
  }
  if (!waypoints_clear) return;  // the legs of a route that starts in a wall say nothing more
  for (int p = 0; p < n; ++p) {
    // The route is a loop: with n = 3 the legs are 1 to 2, 2 to 3 and 3 to 1.
    const int q = (p + 1) % n;
    const RouteRecord::Point& a = routes.RoutePoints[p];
    const RouteRecord::Point& b = routes.RoutePoints[q];
    // WalkBox is given box centres, the same points that the first pass tested. When the walk does
    // not arrive, its x and y tell where the centre stopped, and the problem is placed there.
    const BoxWalk walk = WalkBox(map, a.x[r], a.y[r], b.x[r], b.y[r]);
    if (walk.arrived) continue;
    const int x = static_cast<int>(walk.x), y = static_cast<int>(walk.y);
    Add(out, x, y,
        route + " leg " + std::to_string(p + 1) + " to " + std::to_string(q + 1) +
            ": the player box is stopped by a wall with its centre at " + Pair(x, y));
  }
}

void CheckRoutes(const Tmap& map, const RouteRecord& routes, Problems* out) {
  const int in_use = RoutesInUse(routes);
  if (in_use == 0) Add(out, 0, 0, "no bot route: route 1 is empty");
  // Route in_use + 1 is itself empty, so the length test skips it and only routes after the gap
  // are reported. With seven routes in use the loop does not run.
  for (int r = in_use; r < kRoutes; ++r)
    if (routes.RouteLength[r] > 0)
      Add(out, routes.RoutePoints[0].x[r], routes.RoutePoints[0].y[r],
          "route " + std::to_string(r + 1) + " is never used: route " + std::to_string(in_use + 1) +
              " before it is empty");
  for (int r = 0; r < in_use; ++r) CheckRoute(map, routes, r, out);
  CheckJoins(map, routes, in_use, out);
}

bool Takeable(int kind) {
  // Accepts kinds 1..24 and 29. An empty cell (0), the decorations 25..28 and kinds above 29 are
  // left out, so they may lie on walls without a problem.
  return kind > 0 && kind <= kLastTakeable && (kind < kFirstDecoration || kind > kLastDecoration);
}

void CheckItems(const Tmap& map, Problems* out) {
  for (int i = 0; i < kItemColumns; ++i)
    for (int j = 0; j < kItemRows; ++j) {
      const int kind = map.Items[i][j].Kind;
      // Cells are 20 px wide, so cell (3, 2) is tested at (70, 50). Only this one pixel counts: a
      // wall elsewhere in the cell is accepted.
      const int cx = 20 * i + 10, cy = 20 * j + 10;
      if (!Takeable(kind) || !IsWall(map, cx, cy)) continue;
      Add(out, cx, cy,
          std::string(ItemKindName(kind)) + " in cell " + Pair(i, j) + " lies on a wall at " +
              Pair(cx, cy));
    }
}

// The map picture is drawn with the floor's colour as its transparent
// colour, compared as 5-6-5 pixels: a wall of that colour is solid but
// unseen.
void CheckPalette(const Tmap& map, Problems* out) {
  // Both sides are reduced to display pixels before they are compared, since two different palette
  // entries can become the same 16-bit pixel.
  const platform::Pixel16 floor = ColorToPixel16(PaletteColor(map, map.EmptyIndex));
  // One flag for each palette index, so a colour is reported once, at its first pixel in column
  // order, and not for each pixel of the wall.
  bool reported[256] = {};
  for (int x = 0; x < map.Width; ++x)
    for (int y = 0; y < map.Height; ++y) {
      const uint8_t index = map.Walls[Tmap::WallIndex(x, y)];
      // A pixel with the floor's own index is open floor and would match its own colour, so it is
      // passed over before the colours are compared.
      if (index == map.EmptyIndex || reported[index]) continue;
      if (ColorToPixel16(PaletteColor(map, index)) != floor) continue;
      reported[index] = true;
      Add(out, x, y,
          "wall colour " + std::to_string(index) + " looks like the floor colour " +
              std::to_string(map.EmptyIndex) + ": invisible wall from " + Pair(x, y));
    }
}

}  // namespace

// Counting stops at the first empty route: lengths 5, 3, 0, 4 give 2, and the fourth route is not
// counted.
int RoutesInUse(const RouteRecord& routes) {
  int n = 0;
  while (n < kRoutes && routes.RouteLength[n] > 0) ++n;
  return n;
}

// Problems come out grouped by rule, not by place on the map. An empty list means that no rule was
// broken.
std::vector<MapProblem> CheckMap(const Tmap& map, const RouteRecord& routes) {
  Problems out;
  CheckSpawns(map, &out);
  CheckRoutes(map, routes, &out);
  CheckItems(map, &out);
  CheckPalette(map, &out);
  return out;
}

std::vector<MapProblem> CheckMapFile(const std::vector<uint8_t>& file) {
  Tmap map;
  RouteRecord routes;
  std::string error;
  // The title and the picture are of no use to the rules, so null is passed for both. The rules
  // run only on a map that was parsed in full.
  if (!ParseKmp(file, &map, &routes, nullptr, nullptr, &error)) return {{0, 0, error}};
  return CheckMap(map, routes);
}

}  // namespace world
