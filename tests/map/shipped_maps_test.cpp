// The shipped maps: built from their committed sources with the map tool's
// code, they match what the build put into baseru/maps, keep their spawn
// points clear, pass the map checker, cover every item kind, and a player
// box can walk every bot route around with the real wall resolution.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <set>

#include "game/world/collision.h"
#include "game/world/geometry.h"
#include "game/world/map_check.h"
#include "game/world/map_text.h"
#include "game/world/player.h"
#include "tests/map/map_fixture.h"
#include "tools/kbtool/map_png.h"

namespace {

const char* const kShippedMaps[] = {"arena", "fortress", "canyon"};

// Builds the bytes of one map from its committed .png and .txt. The helper returns a value, so it
// can use EXPECT_ but not ASSERT_: a failed step is recorded and the run goes on, and the caller
// then gets whatever ended up in `file`.
std::vector<uint8_t> BuildShipped(const std::string& name) {
  const std::string src = std::string(KB_SOURCE_DIR) + "/baseru/maps/" + name;
  world::MapImage image;
  std::string error;
  EXPECT_TRUE(kbtool::ReadIndexedPng(src + ".png", &image, &error)) << error;
  // Binary mode hands the text to the parser byte for byte. A file that cannot be opened reads as
  // an empty string.
  std::ifstream in(src + ".txt", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  world::MapText map;
  EXPECT_TRUE(world::ParseMapText(text, &map, &error)) << error;
  std::vector<uint8_t> file;
  EXPECT_TRUE(world::EncodeKmp(map, image, &file, &error)) << error;
  return file;
}

TEST(ShippedMaps, TheBuildMadeTheSameFiles) {
  for (const char* name : kShippedMaps) {
    const std::string built = std::string(KB_BUILD_DIR) + "/baseru/maps/" + name + ".kmp";
    std::ifstream in(built, std::ios::binary);
    // GTEST_SKIP returns from the whole test, so the maps after the first missing one are not
    // compared either.
    if (!in) GTEST_SKIP() << built << " not generated in this build";
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    // Compared inside EXPECT_TRUE so that a mismatch prints the map's name and not two long byte
    // dumps.
    EXPECT_TRUE(bytes == BuildShipped(name)) << name;
  }
}

TEST(ShippedMaps, SizesSpawnsBackgroundsAndItems) {
  // Filled across the three maps: the kinds have to be covered by the set as a whole, not by each
  // map.
  std::set<int> kinds;
  // A width of 640 counts as small and any other width as large; the set must hold both.
  bool has_small = false, has_large = false;
  for (const char* name : kShippedMaps) {
    SCOPED_TRACE(name);
    maptest::GameWithMap w(BuildShipped(name));
    ASSERT_TRUE(w.ok);
    const world::Tmap& m = w.map();
    (m.Width == 640 ? has_small : has_large) = true;
    EXPECT_GE(m.BackgroundPattern, 0);
    EXPECT_LE(m.BackgroundPattern, 3);
    // A spawn point is the top left corner of a 40 x 40 player box, so on a map 640 wide x may go
    // up to 600.
    for (int s = 0; s < world::kSpawnPoints; ++s) {
      const world::SpawnPoint& a = m.SpawnPoints[s];
      EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + 40 <= m.Width && a.y + 40 <= m.Height) << s;
      for (int x = a.x; x < a.x + 40; ++x)
        for (int y = a.y; y < a.y + 40; ++y)
          if (world::IsWall(m, x, y))
            ADD_FAILURE() << "spawn " << s + 1 << " on a wall at " << x << "," << y;
      // Looks at each pair once. Two boxes overlap when both distances are under 40; spawns
      // exactly 40 apart on one axis just touch and pass.
      for (int t = 0; t < s; ++t) {
        const world::SpawnPoint& b = m.SpawnPoints[t];
        EXPECT_FALSE(std::abs(a.x - b.x) < 40 && std::abs(a.y - b.y) < 40)
            << "spawns " << t + 1 << ", " << s + 1;
      }
    }
    // Counts the routes in use from the first slot on and stops at the first with fewer than two
    // points, so routes behind a gap do not count.
    int routes = 0;
    while (routes < world::kRoutes && w.g.world.routes.RouteLength[routes] > 1) ++routes;
    EXPECT_GE(routes, 2);
    for (int i = 0; i < world::kItemColumns; ++i)
      for (int j = 0; j < world::kItemRows; ++j)
        if (m.Items[i][j].Kind) kinds.insert(m.Items[i][j].Kind);
  }
  EXPECT_TRUE(has_small && has_large);
  // Kinds 1 to 24 and 29 must each occur somewhere; of 25 to 28 one is enough.
  for (int kind = 1; kind <= 24; ++kind) EXPECT_TRUE(kinds.count(kind)) << "kind " << kind;
  EXPECT_TRUE(kinds.count(29));
  EXPECT_TRUE(kinds.count(25) || kinds.count(26) || kinds.count(27) || kinds.count(28));
}

// Spawns on every route, legs walkable, items on floor: everything the
// checker asks.
TEST(ShippedMaps, PassTheMapChecker) {
  for (const char* name : kShippedMaps) {
    for (const world::MapProblem& p : world::CheckMapFile(BuildShipped(name)))
      ADD_FAILURE() << name << ": " << p.what;
  }
}

// The bot's way of walking: turn on the spot by `step` toward the next
// waypoint until facing it within `step`, then walk 4 px a frame; switch
// to the following waypoint within 15 px.  Fails on any wall contact or
// when the walker makes no progress.
void WalkRoute(game::TGameform& g, int route, int step) {
  const world::RouteRecord& r = g.world.routes;
  // Must be at least 1, since the walk takes remainders by n; the caller skips routes of length 0.
  const int n = r.RouteLength[route];
  const world::Tmap& m = *g.world.map;
  // Waypoints mark the middle of the 40 x 40 box while p.x and p.y are its corner, hence the 20
  // taken off. Position and angle are set again below, which fixes the start whatever the
  // constructor does with its arguments.
  world::Tplayer p(g, r.RoutePoints[0].x[route] - 20, r.RoutePoints[0].y[route] - 20, 0, 1);
  p.x = r.RoutePoints[0].x[route] - 20;
  p.y = r.RoutePoints[0].y[route] - 20;
  p.Angle = 0;
  // The walker stands on waypoint 0 and heads for 1. The loop ends at n + 1 waypoints: with n = 4
  // they are 1, 2, 3, 0, 1, so the closing leg is walked and the first leg is repeated from a real
  // arrival.
  int target = 1 % n, reached = 0;
  double best = 1e9;
  int since_best = 0;
  for (int frame = 0; frame < 20000 && reached <= n; ++frame) {
    const double wx = r.RoutePoints[target].x[route], wy = r.RoutePoints[target].y[route];
    const double bx = p.x + 20, by = p.y + 20;
    const double distance = std::hypot(wx - bx, wy - by);
    if (distance < 15) {
      target = (target + 1) % n;
      ++reached;
      best = 1e9;
      continue;
    }
    // Only a gain of more than half a pixel counts as progress. Turning frames count as well, but
    // half a turn at 3 degrees a frame takes about 60, well below 200.
    if (distance < best - 0.5) best = distance, since_best = 0;
    ASSERT_LT(++since_best, 200) << "route " << route + 1 << " stuck before waypoint " << target + 1
                                 << " at (" << bx << ", " << by << ")";
    // atan2 gives 0 for a waypoint to the right; adding 90 makes that 90, and a waypoint straight
    // above (smaller y) gives -90 + 90 = 0.
    const int heading =
        world::WrapAngle(world::Rnd(world::Degrees(std::atan2(wy - by, wx - bx)) + 90));
    if (std::abs(heading - p.Angle) > step) {
      // Picks the shorter way round: from 350 to 10 the difference is (10 - 350 + 360) % 360 = 20,
      // so the angle grows; from 10 to 350 it is 340, so it shrinks.
      const int diff = (heading - p.Angle + 360) % 360;
      p.Angle = static_cast<int16_t>(world::WrapAngle(p.Angle + (diff <= 180 ? step : -step)));
      continue;
    }
    // Saved before the move, so that the resolver sees where this step began.
    p.PrevX = world::Rnd(p.x);
    p.PrevY = world::Rnd(p.y);
    p.x += world::DirX(p.Angle) * 4;
    p.y += world::DirY(p.Angle) * 4;
    if (p.x < 0 || p.y < 0 || p.x > m.Width - 40 || p.y > m.Height - 40)
      FAIL() << "route " << route + 1 << " leaves the map near waypoint " << target + 1;
    // Exact comparison is right here: nothing but the resolver runs in between, so any difference
    // means it pushed the box off a wall.
    const double moved_x = p.x, moved_y = p.y;
    world::ResolveWallCollision(g, p);
    ASSERT_TRUE(p.x == moved_x && p.y == moved_y)
        << "route " << route + 1 << " grazes a wall before waypoint " << target + 1 << " at ("
        << moved_x + 20 << ", " << moved_y + 20 << ")";
  }
  // Reached with too few waypoints when the 20000 frames run out.
  EXPECT_GT(reached, n) << "route " << route + 1 << " did not come round";
}

TEST(ShippedMaps, EveryRouteCanBeWalkedAround) {
  for (const char* name : kShippedMaps) {
    maptest::GameWithMap w(BuildShipped(name));
    ASSERT_TRUE(w.ok);
    for (int route = 0; route < world::kRoutes; ++route) {
      if (w.g.world.routes.RouteLength[route] == 0) continue;
      // The step is both the turning speed and the allowed error in heading, so 10 walks legs less
      // straight than 3. ASSERT_ and FAIL leave only WalkRoute, and the remaining routes are still
      // tried.
      for (int step : {3, 10}) {
        SCOPED_TRACE(testing::Message() << name << " route " << route + 1 << " step " << step);
        WalkRoute(w.g, route, step);
      }
    }
  }
}

}  // namespace
