// Pixel tests against the wall grid, the players' movement resolution and
// the on-screen test.
#include "game/world/collision.h"

#include <algorithm>
#include <cmath>

#include "game/gameform.h"
#include "game/world/geometry.h"
#include "game/world/map.h"
#include "game/world/player.h"

namespace world {

namespace {

constexpr int kBox = 40;        // a player's box
constexpr int kInnerFirst = 3;  // the wall-test square: x+3 .. x+37
constexpr int kInnerLast = 37;
constexpr int kDeathFrames = 3;  // frames per death-animation pattern
constexpr int kGibThreshold = -51;
constexpr double kWalkStep = 4.0;  // a walking player's step

bool InsideGrid(int x, int y) {
  return x >= -1 && x < kWallColumns - 1 && y >= -1 && y < kWallStride - 1;
}

// Whether every pixel of columns x0..x1 and rows y0..y1 (inclusive) lies
// inside the grid and is open floor.  Columns are contiguous in Walls, so
// each is one short scan.
bool OpenArea(const Tmap& map, int x0, int x1, int y0, int y1) {
  if (!InsideGrid(x0, y0) || !InsideGrid(x1, y1)) return false;
  const uint8_t empty = map.EmptyIndex;
  for (int x = x0; x <= x1; ++x) {
    const uint8_t* column = map.Walls.data() + Tmap::WallIndex(x, y0);
    uint8_t differs = 0;
    for (int k = 0; k <= y1 - y0; ++k) differs |= column[k] ^ empty;
    if (differs) return false;
  }
  return true;
}

bool Overlaps(const Tplayer& a, const Tplayer& b) {
  return a.x + kBox > b.x && b.x + kBox > a.x && a.y + kBox > b.y && b.y + kBox > a.y;
}

}  // namespace

bool IsWall(const Tmap& map, int x, int y) {
  if (!InsideGrid(x, y)) return true;
  return map.Walls[Tmap::WallIndex(x, y)] != map.EmptyIndex;
}

bool IsBlocked(const Tmap& map, int x, int y) {
  return x < 0 || y < 0 || x > map.Width || y > map.Height || IsWall(map, x, y);
}

void ResolveBoxWalls(const Tmap& map, double* x, double* y, int prev_x, int prev_y) {
  const int x0 = Rnd(*x);
  // Every pixel the loop below could test, while nothing moves the box:
  // when all of them are floor the loop changes nothing.
  const int top = Rnd(*y), dx = x0 - prev_x, dy = top - prev_y;
  if (OpenArea(map, x0 + kInnerFirst + std::min(dx, 0), x0 + kInnerLast + std::max(dx, 0),
               top + kInnerFirst + std::min(dy, 0), top + kInnerLast + std::max(dy, 0)))
    return;
  for (int i = x0 + kInnerFirst; i <= x0 + kInnerLast; ++i) {
    // y may have been reset by an earlier column.
    const int y0 = Rnd(*y);
    for (int j = y0 + kInnerFirst; j <= y0 + kInnerLast; ++j) {
      // One more step ahead by the frame's own motion, vertically first.
      const int t = j + (Rnd(*y) - prev_y);
      if (t > 0 && IsWall(map, i, t)) {
        *y = prev_y;
        continue;
      }
      const int s = i + (Rnd(*x) - prev_x);
      if (s > 0 && IsWall(map, s, j)) {
        *x = prev_x;
        continue;
      }
      if (IsWall(map, i, j)) {
        *x = prev_x;
        *y = prev_y;
      }
    }
  }
}

void ResolveWallCollision(const MotionContext& m, Tplayer& p) {
  if (m.map) ResolveBoxWalls(*m.map, &p.x, &p.y, p.PrevX, p.PrevY);
}

void ResolveWallCollision(game::TGameform& g, Tplayer& p) {
  ResolveWallCollision(MotionOf(g, p), p);
}

BoxWalk WalkBox(const Tmap& map, double from_x, double from_y, double to_x, double to_y) {
  BoxWalk walk{true, from_x, from_y};
  double x = from_x - kBox / 2, y = from_y - kBox / 2;
  const double length = std::hypot(to_x - from_x, to_y - from_y);
  const int steps = static_cast<int>(std::ceil(length / kWalkStep));
  for (int k = 1; k <= steps; ++k) {
    const double part = std::min(1.0, k * kWalkStep / length);
    const int prev_x = Rnd(x), prev_y = Rnd(y);
    const double want_x = from_x + (to_x - from_x) * part - kBox / 2;
    const double want_y = from_y + (to_y - from_y) * part - kBox / 2;
    x = want_x, y = want_y;
    if (x < 0 || y < 0 || x > map.Width - kBox || y > map.Height - kBox) {
      walk.arrived = false;
      return walk;
    }
    ResolveBoxWalls(map, &x, &y, prev_x, prev_y);
    if (x != want_x || y != want_y) {
      walk.arrived = false;
      return walk;
    }
    walk.x = x + kBox / 2, walk.y = y + kBox / 2;
  }
  return walk;
}

void ResolvePlayerOverlap(const MotionContext& m, Tplayer& p) {
  const Tplayer* o = m.other;
  if (!o || o == &p) return;
  if (!o->Alive) {
    // A corpse blocks while its death animation runs, unless it burst.
    const bool animating = o->AnimCounter < kDeathFrames * m.other_death_patterns;
    if (!animating || o->Health < kGibThreshold) return;
  }
  const double x1 = p.x;
  if (!Overlaps(p, *o)) return;
  p.x = p.PrevX;
  if (Overlaps(p, *o)) {
    p.x = Rnd(x1);
    p.y = p.PrevY;
  }
}

void ResolvePlayerOverlap(game::TGameform& g, Tplayer& p) {
  ResolvePlayerOverlap(MotionOf(g, p), p);
}

bool IsOnScreen(const game::TGameform& g, double x, double y) {
  const Tmap* map = g.world.map.get();
  if (map && map->Width == 640) return true;
  const int rx = Rnd(x), ry = Rnd(y);
  switch (g.settings.cameratype) {
    case 0:
      return rx >= -20 && rx < 660 && ry >= -20 && ry < 500;
    case 1: {
      const int sx = rx + g.world.CameraX, sy = ry + g.world.CameraY;
      return sx >= -20 && sx < 660 && sy >= -20 && sy < 500;
    }
    case game::kSharedViewCamera: {
      // The whole map is drawn, onto a picture at least as big as the screen.
      const int w = map ? std::max(map->Width, 640) : 640;
      const int h = map ? std::max(map->Height, 480) : 480;
      return rx >= -20 && rx < w + 20 && ry >= -20 && ry < h + 20;
    }
    default:
      return false;
  }
}

}  // namespace world
