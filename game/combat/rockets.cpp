// Trocket: flies 7 px a frame, explodes on the first wall or on the
// opponent, deals splash damage on the second frame of its explosion.
#include <cmath>
#include <iterator>

#include "game/combat/damage.h"
#include "game/combat/projectiles.h"
#include "game/combat/shot_common.h"
#include "game/gameform.h"
#include "game/world/collision.h"
#include "game/world/geometry.h"

namespace combat {

namespace {

constexpr int kParked = -22;
constexpr int kRocketGibSlots = 15;
constexpr int kBlastFrame = 2, kReleaseFrame = 18;

double CentreDistance(int ix, int iy, const world::Tplayer& p) {
  return std::hypot(ix - (p.x + 20), iy - (p.y + 20));
}

// The opponent first, then the owner at half strength.
void RocketSplash(game::TGameform& g, int ix, int iy, int owner) {
  const int o = 3 - owner;
  // Damage falls by 2 per pixel from 152: 50 px from the centre gives 52, and from 76 px on v is 0
  // or less and nothing is dealt.
  const int v = world::Rnd(152 - 2 * CentreDistance(ix, iy, PlayerOf(g, o)));
  if (v > 0) DamagePlayer(g, o, v, owner);
  // The halving is an integer division after the rounding: 50 px costs the owner 52 / 2 = 26, and
  // a rounded 1 becomes 0.
  const int u = world::Rnd(152 - 2 * CentreDistance(ix, iy, PlayerOf(g, owner))) / 2;
  if (u > 0) DamagePlayer(g, owner, u, owner);
}

}  // namespace

Trocket::Trocket(game::TGameform& g, int x0, int y0, int a, int s, int o)
    : x(x0), y(y0), angle(a), slot(s), ix(x0), iy(y0), owner(o) {
  g.combat.RocketPool.used[slot] = 1;
}

void Trocket::Update(game::TGameform& g) {
  // The counter runs from 0 to 10 and is halved for the index, so trail needs six entries;
  // counters 2 and 3 both write entry 1, the later point replacing the earlier.
  trail_counter = trail_counter >= 10 ? 0 : trail_counter + 1;
  trail[trail_counter / 2] = {ix, iy};
  if (exploding) {
    ++explosion_counter;
    if (explosion_counter == kReleaseFrame) Release(g);
    if (explosion_counter == kBlastFrame) {
      g.PlaySound("expl1");
      RocketSplash(g, ix, iy, owner);
    }
    return;
  }

  // x and y keep the fraction; stepping from the rounded ix and iy would bend the flight.
  x += 7 * world::DirX(angle);
  y += 7 * world::DirY(angle);
  ix = world::Rnd(x);
  iy = world::Rnd(y);
  // There is no return here, so a rocket stopped by a wall still tests the player in the same
  // frame.
  if (ScanBlocked(g, ix - 1, ix + 2, iy - 1, iy + 2)) exploding = 1;
  const int t = 3 - owner;
  const world::Tplayer& target = PlayerOf(g, t);
  // BurstCorpse sets Health to -52 and the gibbed flag, so a burst corpse no longer stops rockets,
  // while an unburst one still does.
  if (target.Health >= -51 && Touches(ix, iy, 2, target) && g.world.Gibbed(t) == 0) {
    exploding = 1;
    if (target.Alive == 0) BurstCorpse(g, t, angle, kRocketGibSlots);
  }

  // Drawn once more where it struck.
  const int cx = g.world.CameraX, cy = g.world.CameraY;
  if (world::IsOnScreen(g, ix, iy))
    DrawPictureRotated(g, game::kShots, ix + cx, iy + cy, 16, 16, 2, 0.5, 0.5,
                       world::Rnd(angle * 0.71));
  DrawSmokeTrail(g, std::begin(trail), std::end(trail), 0, 5, 2);
}

// Only x and y are parked; ix and iy keep the point of impact.
void Trocket::Release(game::TGameform& g) {
  g.combat.RocketPool.used[slot] = 0;
  x = y = kParked;
}

void Trocket::DrawExplosion(game::TGameform& g) {
  if (!exploding || !world::IsOnScreen(g, x, y)) return;
  // Pattern and opacity follow the counter: at 10 the pattern is 5 and the opacity 200.
  DrawPictureRotatedBlend(g, game::kRocketExplosion, ix + g.world.CameraX, iy + g.world.CameraY, 48,
                          48, explosion_counter / 2, 0.5, 0.5, world::Rnd(angle * 0.71),
                          280 - 8 * explosion_counter);
}

}  // namespace combat
