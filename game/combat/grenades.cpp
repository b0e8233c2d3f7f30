// Tgren: slows down with age, bounces off the map edges and walls, and
// explodes on the opponent or when its 160-frame fuse runs out.
#include <cmath>
#include <iterator>

#include "game/combat/bounce.h"
#include "game/combat/damage.h"
#include "game/combat/projectiles.h"
#include "game/combat/shot_common.h"
#include "game/gameform.h"
#include "game/world/collision.h"
#include "game/world/geometry.h"

namespace combat {

namespace {

constexpr int kParked = -22;
constexpr int kGrenadeGibSlots = 11;
constexpr int kFuse = 160;
// Both count from the start of the explosion, when age goes back to 0.
constexpr int kBlastAge = 2, kReleaseAge = 22;
constexpr double kSpeed = 5;

double CentreDistance(int ix, int iy, const world::Tplayer& p) {
  return std::hypot(ix - (p.x + 20), iy - (p.y + 20));
}

// The reach test uses 140, the amount 152: about 70 px, at least about 12.
void GrenadeSplash(game::TGameform& g, int ix, int iy, int owner) {
  const int o = 3 - owner;
  const double d_o = CentreDistance(ix, iy, PlayerOf(g, o));
  // At 30 px the opponent takes 152 - 60 = 92; at 70 px the test gives 0 and nothing is dealt.
  if (world::Rnd(140 - 2 * d_o) > 0) DamagePlayer(g, o, world::Rnd(152 - 2 * d_o), owner);
  const double d_own = CentreDistance(ix, iy, PlayerOf(g, owner));
  // The owner takes half, 46 at 30 px. Integer division turns a rounded test value of 1 into 0, so
  // the owner's reach ends slightly sooner.
  if (world::Rnd(140 - 2 * d_own) / 2 > 0)
    DamagePlayer(g, owner, world::Rnd(152 - 2 * d_own) / 2, owner);
}

}  // namespace

Tgren::Tgren(game::TGameform& g, int x0, int y0, int a, int s, int o)
    : x(x0), y(y0), angle(a), slot(s), ix(x0), iy(y0), owner(o) {
  g.combat.GrenadePool.used[slot] = 1;
}

void Tgren::Update(game::TGameform& g) {
  trail_counter = trail_counter >= 20 ? 0 : trail_counter + 1;
  // The counter runs 0..20, so halving it gives 0..10, the trail's 11 entries; the point stored is
  // the position before this frame's move.
  trail[trail_counter / 2] = {ix, iy};
  ++age;
  if (exploding) {
    if (age == kReleaseAge) Release(g);
    if (age == kBlastAge) {
      g.PlaySound("expl");
      GrenadeSplash(g, ix, iy, owner);
    }
    return;
  }

  const world::Tmap& map = *g.world.map;
  // The step shrinks with age: 2.5 px at age 24, 1.25 px at age 72.
  const double step = kSpeed / (age / 24.0 + 1);
  x += step * world::DirX(angle);
  y += step * world::DirY(angle);
  ix = world::Rnd(x);
  iy = world::Rnd(y);
  if (age % 50 == 0) g.PlaySound("bounce");
  if (ix < 0 || iy < 0 || ix > map.Width || iy > map.Height) {
    // EdgeBounce may return a heading past the full circle, such as 495 for 45 at the top edge,
    // hence the wrap.
    angle = world::WrapAngle(EdgeBounce(map, ix, iy, angle));
    g.PlaySound("bounce");
  } else if (world::IsWall(map, ix, iy)) {
    int turned = WallBounce(map, x, y, ix, iy, angle, age, kSpeed);
    g.PlaySound("bounce");
    angle = turned;
  }

  const int t = 3 - owner;
  const world::Tplayer& target = PlayerOf(g, t);
  // DamagePlayer can burst a body without setting its gibbed flag, and the health test covers that
  // case. Contact deals no damage to a living target itself: it starts the explosion, whose splash
  // follows two frames later.
  if (target.Health >= -51 && Touches(ix, iy, 2, target) && g.world.Gibbed(t) == 0) {
    exploding = 1;
    age = 0;
    if (target.Alive == 0) BurstCorpse(g, t, angle, kGrenadeGibSlots);
  }
  if (age == kFuse) {
    exploding = 1;
    age = 0;
  }

  const int cx = g.world.CameraX, cy = g.world.CameraY;
  if (world::IsOnScreen(g, ix, iy))
    DrawPictureRotated(g, game::kGrenade, ix + cx, iy + cy, 18, 10, (age % 13) / (age / 50 + 1),
                       0.5, 0.5, world::Rnd((angle - 90) * 0.72));
  DrawSmokeTrail(g, std::begin(trail), std::end(trail), 0, 2, 1);
}

void Tgren::Release(game::TGameform& g) {
  g.combat.GrenadePool.used[slot] = 0;
  x = y = kParked;
}

void Tgren::DrawExplosion(game::TGameform& g) {
  if (!exploding || !world::IsOnScreen(g, x, y)) return;
  // Drawn at ages 0 to 21, so the picture runs 0..10 and the last argument falls from 280 to 112.
  DrawPictureRotatedBlend(g, game::kGrenadeExplosion, ix + g.world.CameraX, iy + g.world.CameraY,
                          41, 30, age / 2, 0.5, 0.5, world::Rnd(angle * 0.71), 280 - 8 * age);
}

}  // namespace combat
