// Pixel tests against the wall grid, the players' movement resolution and
// the on-screen test.
#include "world/collision.h"

#include <algorithm>
#include <string>

#include "app/gameform1.h"
#include "world/geometry.h"
#include "world/map.h"
#include "world/player.h"

namespace world {

namespace {

constexpr int kBox = 40;        // a player's box
constexpr int kInnerFirst = 3;  // the wall-test square: x+3 .. x+37
constexpr int kInnerLast = 37;
constexpr int kDeathFrames = 3;  // frames per death-animation pattern
constexpr int kGibThreshold = -51;

bool InsideGrid(int x, int y) {
  return x >= -1 && x < kWallColumns - 1 && y >= -1 && y < kWallStride - 1;
}

// Patterns of the other player's death picture, "pl<n>die<variant>".
int DeathPatternCount(app::TGameform& g, const Tplayer& p) {
  const platform::Picture* picture =
      g.images.Find("pl" + std::to_string(p.Number) + "die" + std::to_string(p.DeathVariant));
  return picture ? picture->PatternCount() : 0;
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

void ResolveWallCollision(app::TGameform& g, Tplayer& p) {
  const Tmap* map = g.world.map.get();
  if (!map) return;
  const int x0 = Rnd(p.x);
  // Every pixel the loop below could test, while nothing moves the player:
  // when all of them are floor the loop changes nothing.
  const int top = Rnd(p.y), dx = x0 - p.PrevX, dy = top - p.PrevY;
  if (OpenArea(*map, x0 + kInnerFirst + std::min(dx, 0), x0 + kInnerLast + std::max(dx, 0),
               top + kInnerFirst + std::min(dy, 0), top + kInnerLast + std::max(dy, 0)))
    return;
  for (int i = x0 + kInnerFirst; i <= x0 + kInnerLast; ++i) {
    // y may have been reset by an earlier column.
    const int y0 = Rnd(p.y);
    for (int j = y0 + kInnerFirst; j <= y0 + kInnerLast; ++j) {
      // One more step ahead by the frame's own motion, vertically first.
      const int t = j + (Rnd(p.y) - p.PrevY);
      if (t > 0 && IsWall(*map, i, t)) {
        p.y = p.PrevY;
        continue;
      }
      const int s = i + (Rnd(p.x) - p.PrevX);
      if (s > 0 && IsWall(*map, s, j)) {
        p.x = p.PrevX;
        continue;
      }
      if (IsWall(*map, i, j)) {
        p.x = p.PrevX;
        p.y = p.PrevY;
      }
    }
  }
}

void ResolvePlayerOverlap(app::TGameform& g, Tplayer& p) {
  const Tplayer* o = g.world.Other(p.Number == 1 ? 1 : 2);
  if (!o || o == &p) return;
  if (!o->Alive) {
    // A corpse blocks while its death animation runs, unless it burst.
    const bool animating = o->AnimCounter < kDeathFrames * DeathPatternCount(g, *o);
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

bool IsOnScreen(const app::TGameform& g, double x, double y) {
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
    case console::kSharedViewCamera: {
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
