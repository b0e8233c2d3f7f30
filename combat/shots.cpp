// Pistol bullets, hb shots and BFG balls: straight flyers that test their
// square against the walls and their point against the opponent.
#include <cmath>

#include "app/gameform1.h"
#include "combat/damage.h"
#include "combat/projectiles.h"
#include "combat/shot_common.h"
#include "world/collision.h"
#include "world/geometry.h"

namespace combat {

namespace {

// Flies, collides and draws three kinds of shot. Each Update moves its shot along its angle, tests
// walls, then the opponent, and draws it. A hit calls Release, which frees the pool slot and parks
// the position at negative coordinates, but the object stays usable for the rest of that Update.
// Bullets and hb shots hurt on touch, while the BFG ball hurts through its beam and through the
// blast in Release.
constexpr int kParked = -22;
constexpr int kBfgParked = -77;
constexpr int kBfgWait = 50;       // frames between the trigger and the launch
constexpr double kBfgReach = 110;  // beam and blast, to the opponent's corner

// The owner's opponent when it is alive and touched by (px, py); 0 if not.
int TouchedOpponent(app::TGameform& g, int owner, double px, double py, int margin) {
  // Players are 1 and 2, so 3 - owner is the other one. Returning that number gives callers both
  // the hit test and the target for DamagePlayer.
  const int o = 3 - owner;
  const world::Tplayer& opponent = PlayerOf(g, o);
  return opponent.Alive == 1 && Touches(px, py, margin, opponent) ? o : 0;
}

// Measures to the top-left corner of the player's box, not its centre: a ball 100 right of and 40
// below it is about 107.7 away, within kBfgReach.
double CornerDistance(app::TGameform& g, int owner, double x, double y) {
  const world::Tplayer& o = PlayerOf(g, 3 - owner);
  return std::hypot(x - o.x, y - o.y);
}

}  // namespace

// ---- Tpistolammo ----

Tpistolammo::Tpistolammo(app::TGameform& g, int x0, int y0, int a, int s, int o)
    : x(x0), y(y0), angle(a), slot(s), ix(x0), iy(y0), owner(o) {
  g.combat.PistolPool.used[slot] = 1;
}

void Tpistolammo::Update(app::TGameform& g) {
  // Saves the position before the move over the oldest of three points; the index runs 0, 1, 2, 0.
  trail_index = trail_index >= 2 ? 0 : trail_index + 1;
  trail[trail_index] = {ix, iy};
  x += 6 * world::DirX(angle);
  y += 6 * world::DirY(angle);
  ix = world::Rnd(x);
  iy = world::Rnd(y);
  // Release parks x and y but leaves ix and iy, so the hit test and the drawing below still use
  // the point of impact.
  if (ScanBlocked(g, ix - 1, ix + 2, iy - 1, iy + 2)) Release(g);
  // A bullet released by the wall still hits a player it touches.
  if (int o = TouchedOpponent(g, owner, ix, iy, 2)) {
    Release(g);
    DamagePlayer(g, o, 10, owner);
  }
  const int cx = g.world.CameraX, cy = g.world.CameraY;
  if (world::IsOnScreen(g, ix, iy)) DrawPicture(g, 3, ix + cx - 8, iy + cy - 8, 0);
  for (const TrailPoint& t : trail) {
    if (t.x <= 0 || !world::IsOnScreen(g, t.x, t.y)) continue;
    // Separate statements fix the order of the Random calls; as call arguments their order would
    // be unspecified, and seeded runs could differ.
    int pattern = 3 + g.Random(2);
    int sx = t.x + g.Random(2) - 2 + cx;
    int sy = t.y + g.Random(2) - 2 + cy;
    DrawPicture(g, 7, sx, sy, pattern);
  }
}

void Tpistolammo::Release(app::TGameform& g) {
  g.combat.PistolPool.used[slot] = 0;
  x = y = kParked;
}

// ---- Thbammo ----

Thbammo::Thbammo(app::TGameform& g, int x0, int y0, int a, int s, int o)
    : x(x0), y(y0), angle(a), slot(s), ix(x0), iy(y0), owner(o) {
  g.combat.HbPool.used[slot] = 1;
}

void Thbammo::Update(app::TGameform& g) {
  x += 8 * world::DirX(angle);
  y += 8 * world::DirY(angle);
  ix = world::Rnd(x);
  iy = world::Rnd(y);
  if (ScanBlocked(g, ix - 2, ix + 2, iy - 2, iy + 2)) Release(g);
  if (int o = TouchedOpponent(g, owner, ix, iy, 2)) {
    Release(g);
    DamagePlayer(g, o, 15, owner);
  }
  // The angle is scaled for the drawer: 90 gives 64.8, passed as 65.
  if (world::IsOnScreen(g, ix, iy))
    DrawPictureRotated(g, 3, ix + g.world.CameraX, iy + g.world.CameraY, 16, 16, 1, 0.5, 0.5,
                       world::Rnd(angle * 0.72));
}

void Thbammo::Release(app::TGameform& g) {
  g.combat.HbPool.used[slot] = 0;
  x = y = kParked;
}

// ---- Tbfgammo ----

Tbfgammo::Tbfgammo(app::TGameform& g, int x0, int y0, int a, int s, int o)
    : x(x0), y(y0), angle(a), slot(s), owner(o) {
  g.combat.BfgPool.used[slot] = 1;
}

void Tbfgammo::Update(app::TGameform& g) {
  // The ball leaves from where the owner stands and looks after the wait.
  if (wait == kBfgWait) {
    const world::Tplayer& p = PlayerOf(g, owner);
    angle = p.Angle;
    x = world::Rnd(20 * world::DirX(angle)) + p.x + 20;
    y = world::Rnd(20 * world::DirY(angle)) + p.y + 20;
  }
  // A wait of 50 becomes 51 here, so the ball flies in the call that placed it; a lower wait ends
  // the call with nothing moved or drawn.
  ++wait;
  if (wait <= kBfgWait) return;

  x += 4.5 * world::DirX(angle);
  y += 4.5 * world::DirY(angle);
  // anim runs 0 to 29, so anim / 3 below holds each pattern from 0 to 9 for three steps.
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
    DrawPictureRotated(g, 14, world::Rnd(x) + cx, world::Rnd(y) + cy, 15, 22, anim / 3, 0.5, 0.65,
                       world::Rnd(angle * 0.71));
}

void Tbfgammo::Release(app::TGameform& g) {
  // The blast is measured from x and y, so it has to come before they are parked.
  if (CornerDistance(g, owner, x, y) < kBfgReach) DamagePlayer(g, 3 - owner, 100, owner);
  g.combat.BfgPool.used[slot] = 0;
  x = y = kBfgParked;
}

}  // namespace combat
