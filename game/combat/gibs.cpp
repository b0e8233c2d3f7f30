// Tmeat: three pieces of a burst body that fly apart, slow down, bleed,
// bounce like grenades (silently), lie still and vanish at age 777.
#include "game/combat/bounce.h"
#include "game/combat/projectiles.h"
#include "game/combat/shot_common.h"
#include "game/combat/weapons.h"
#include "game/gameform.h"
#include "game/world/collision.h"
#include "game/world/geometry.h"

namespace combat {

namespace {

constexpr int kParked = -22;
constexpr int kFlyingAges = 100;  // they move and bleed up to this age
constexpr int kLifetime = 777;
constexpr double kSpeed = 4;

}  // namespace

Tmeat::Tmeat(game::TGameform& g, int x0, int y0, int h, int s) : slot(s) {
  for (int i = 0; i < 3; ++i) {
    x[i] = x0;
    y[i] = y0;
    heading[i] = h + g.Random(50) - 25;
  }
  g.combat.GibPool.used[slot] = 1;
}

void Tmeat::Update(game::TGameform& g) {
  const world::Tmap& map = *g.world.map;
  ++age;
  const bool flying = age <= kFlyingAges;
  for (int i = 0; i < 3; ++i) {
    if (flying) {
      const double step = kSpeed / (age / 24.0 + 1);
      x[i] += step * world::DirX(heading[i]);
      y[i] += step * world::DirY(heading[i]);
      if (age % 50 == 0) heading[i] += g.Random(40) - 20;
    }
    // 360 itself stays; the edge table may leave a negative heading for
    // the next frame to fix.
    if (heading[i] > 360) heading[i] -= 360;
    if (heading[i] < 0) heading[i] += 360;

    const int px = world::Rnd(x[i]), py = world::Rnd(y[i]);
    if (px < 0 || py < 0 || px > map.Width || py > map.Height)
      heading[i] = EdgeBounce(map, px, py, heading[i]);
    else if (world::IsWall(map, px, py))
      heading[i] = WallBounce(map, x[i], y[i], px, py, heading[i], age, kSpeed);

    if (flying && age % 3 == 0) {
      int kind = 1 + g.Random(3);
      SpawnBlood(g, world::Rnd(x[i]) - 4, world::Rnd(y[i]) - 4, kind);
    }
    if (age == kLifetime) Release(g);
    if (world::IsOnScreen(g, x[i], y[i]))
      DrawPictureRotated(g, game::kGibs, world::Rnd(x[i]) + g.world.CameraX,
                         world::Rnd(y[i]) + g.world.CameraY, 12, 12, i, 0.5, 0.5,
                         world::Rnd(heading[i] * 0.72));
  }
}

void Tmeat::Release(game::TGameform& g) {
  g.combat.GibPool.used[slot] = 0;
  for (int i = 0; i < 3; ++i) x[i] = y[i] = kParked;
}

}  // namespace combat
