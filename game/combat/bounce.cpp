#include "game/combat/bounce.h"

#include <cmath>

#include "game/world/collision.h"
#include "game/world/geometry.h"
#include "game/world/map.h"

namespace combat {

namespace {

struct Pixel {
  int x, y;
};

constexpr Pixel kNoPoint{-333, -333};

// IsWall, with pixels outside the grid (x -1..1289, y -1..969) as wall.
bool WallOrOffGrid(const world::Tmap& map, int x, int y) {
  if (x < -1 || y < -1 || x > world::kWallColumns - 2 || y > world::kWallStride - 2) return true;
  return world::IsWall(map, x, y);
}

}  // namespace

int EdgeBounce(const world::Tmap& map, int ix, int iy, int a) {
  const bool right = ix > map.Width, bottom = iy > map.Height, left = ix < 0, top = iy < 0;
  if (right && 90 <= a && a < 180) a = -a;
  if (right && 0 < a && a < 90) a = 360 - a;
  if (bottom && 90 <= a && a < 180) a = 540 - a;
  if (bottom && 180 <= a && a < 270) a = 180 - a;
  if (left && 180 <= a && a < 270) a = -a;
  if (left && 270 <= a && a < 360) a = 360 - a;
  if (top && 0 <= a && a < 90) a = 540 - a;
  if (top && 270 <= a && a < 360) a = 180 - a;
  return a;
}

int WallBounce(const world::Tmap& map, double x, double y, int ix, int iy, int angle, int age,
               double speed) {
  // The border clockwise, side by side (top, right, bottom, left), corners
  // in both sides.  A: last wall pixel followed by floor; B: last wall pixel
  // preceded by floor.  The line from B to A runs along the wall.
  const Pixel corners[5] = {
      {ix - 2, iy - 2}, {ix + 2, iy - 2}, {ix + 2, iy + 2}, {ix - 2, iy + 2}, {ix - 2, iy - 2}};
  Pixel a = kNoPoint, b = kNoPoint;
  for (int side = 0; side < 4; ++side) {
    const Pixel from = corners[side], to = corners[side + 1];
    const int sx = (to.x > from.x) - (to.x < from.x), sy = (to.y > from.y) - (to.y < from.y);
    for (int k = 0; k < 4; ++k) {
      const Pixel p{from.x + k * sx, from.y + k * sy};
      const Pixel q{p.x + sx, p.y + sy};
      const bool wall_p = WallOrOffGrid(map, p.x, p.y), wall_q = WallOrOffGrid(map, q.x, q.y);
      if (wall_p && !wall_q) a = p;
      if (wall_q && !wall_p) b = q;
    }
  }
  const double phi = world::WrapAngleReal(world::Degrees(std::atan2(a.y - b.y, a.x - b.x)) + 90);
  int turned = world::Rnd(2 * phi - angle);

  const double slow = (age + 1) / 24.0 + 1;
  const int nx = world::Rnd(x + speed * world::DirX(turned) / slow);
  const int ny = world::Rnd(y + speed * world::DirY(turned) / slow);
  if (nx < 0 || ny < 0 || nx > map.Width - 1 || ny > map.Height - 1 || world::IsWall(map, nx, ny))
    turned = world::WrapAngle(angle - 180);
  return turned;
}

}  // namespace combat
