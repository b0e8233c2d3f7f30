// Pistol bullets, hb shots and BFG balls: straight flyers that test their
// square against the walls and their point against the opponent.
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
constexpr int kBfgParked = -77;
constexpr int kBfgWait = 50;       // frames between the trigger and the launch
constexpr double kBfgReach = 110;  // beam and blast, to the opponent's corner

// The owner's opponent when it is alive and touched by (px, py); 0 if not.
int TouchedOpponent(game::TGameform& g, int owner, double px, double py, int margin) {
  const int o = 3 - owner;
  const world::Tplayer& opponent = PlayerOf(g, o);
  return opponent.Alive == 1 && Touches(px, py, margin, opponent) ? o : 0;
}

// One step of a straight bullet: `speed` pixels along its heading, then the
// wall square from (ix + lo, iy + lo) to (ix + hi, iy + hi), then the
// opponent.  A bullet released by the wall still hits a player it touches.
template <class Bullet>
void FlyAndHit(game::TGameform& g, Bullet& b, int speed, int lo, int hi, int damage) {
  b.x += speed * world::DirX(b.angle);
  b.y += speed * world::DirY(b.angle);
  b.ix = world::Rnd(b.x);
  b.iy = world::Rnd(b.y);
  if (ScanBlocked(g, b.ix + lo, b.ix + hi, b.iy + lo, b.iy + hi)) b.Release(g);
  if (int o = TouchedOpponent(g, b.owner, b.ix, b.iy, 2)) {
    b.Release(g);
    DamagePlayer(g, o, damage, b.owner);
  }
}

double CornerDistance(game::TGameform& g, int owner, double x, double y) {
  const world::Tplayer& o = PlayerOf(g, 3 - owner);
  return std::hypot(x - o.x, y - o.y);
}

}  // namespace

// ---- Tpistolammo ----

Tpistolammo::Tpistolammo(game::TGameform& g, int x0, int y0, int a, int s, int o)
    : x(x0), y(y0), angle(a), slot(s), ix(x0), iy(y0), owner(o) {
  g.combat.PistolPool.used[slot] = 1;
}

void Tpistolammo::Update(game::TGameform& g) {
  trail_index = trail_index >= 2 ? 0 : trail_index + 1;
  trail[trail_index] = {ix, iy};
  FlyAndHit(g, *this, 6, -1, 2, 10);
  if (world::IsOnScreen(g, ix, iy))
    DrawPicture(g, game::kShots, ix + g.world.CameraX - 8, iy + g.world.CameraY - 8, 0);
  DrawSmokeTrail(g, std::begin(trail), std::end(trail), 3, 2, 2);
}

void Tpistolammo::Release(game::TGameform& g) {
  g.combat.PistolPool.used[slot] = 0;
  x = y = kParked;
}

// ---- Thbammo ----

Thbammo::Thbammo(game::TGameform& g, int x0, int y0, int a, int s, int o)
    : x(x0), y(y0), angle(a), slot(s), ix(x0), iy(y0), owner(o) {
  g.combat.HbPool.used[slot] = 1;
}

void Thbammo::Update(game::TGameform& g) {
  FlyAndHit(g, *this, 8, -2, 2, 15);
  if (world::IsOnScreen(g, ix, iy))
    DrawPictureRotated(g, game::kShots, ix + g.world.CameraX, iy + g.world.CameraY, 16, 16, 1, 0.5,
                       0.5, world::Rnd(angle * 0.72));
}

void Thbammo::Release(game::TGameform& g) {
  g.combat.HbPool.used[slot] = 0;
  x = y = kParked;
}

// ---- Tbfgammo ----

Tbfgammo::Tbfgammo(game::TGameform& g, int x0, int y0, int a, int s, int o)
    : x(x0), y(y0), angle(a), slot(s), owner(o) {
  g.combat.BfgPool.used[slot] = 1;
}

void Tbfgammo::Update(game::TGameform& g) {
  // The ball leaves from where the owner stands and looks after the wait.
  if (wait == kBfgWait) {
    const world::Tplayer& p = PlayerOf(g, owner);
    angle = p.Angle;
    x = world::Rnd(20 * world::DirX(angle)) + p.x + 20;
    y = world::Rnd(20 * world::DirY(angle)) + p.y + 20;
  }
  ++wait;
  if (wait <= kBfgWait) return;

  x += 4.5 * world::DirX(angle);
  y += 4.5 * world::DirY(angle);
  anim = anim >= 29 ? 0 : anim + 1;
  const int rx = world::Rnd(x), ry = world::Rnd(y);
  if (ScanBlocked(g, rx - 7, rx + 7, ry - 7, ry + 7)) Release(g);
  if (TouchedOpponent(g, owner, world::Rnd(x), world::Rnd(y), 7)) Release(g);

  const int cx = g.world.CameraX, cy = g.world.CameraY;
  const int o = 3 - owner;
  if (CornerDistance(g, owner, x, y) < kBfgReach) {
    const world::Tplayer& target = PlayerOf(g, o);
    g.canvas.SetPen(platform::MakeColor(0, 128, 0), 2);
    g.canvas.Line(world::Rnd(x) + cx, world::Rnd(y) + cy, world::Rnd(target.x) + 20 + cx,
                  world::Rnd(target.y) + 20 + cy);
    g.canvas.Release();
    DamagePlayer(g, o, 2, owner);
  }
  if (world::IsOnScreen(g, x, y))
    DrawPictureRotated(g, game::kBfgBall, world::Rnd(x) + cx, world::Rnd(y) + cy, 15, 22, anim / 3,
                       0.5, 0.65, world::Rnd(angle * 0.71));
}

void Tbfgammo::Release(game::TGameform& g) {
  if (CornerDistance(g, owner, x, y) < kBfgReach) DamagePlayer(g, 3 - owner, 100, owner);
  g.combat.BfgPool.used[slot] = 0;
  x = y = kBfgParked;
}

}  // namespace combat
