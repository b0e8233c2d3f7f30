/*
 * Resolves instant shots completely within one call, so no projectile object is left to update.
 * FireTracedShot turns the weapon into one or more headings, and TraceOne follows each to its end,
 * damages an opponent whose box holds that end and leaves a puff. FireRailgun walks its own finer
 * beam, which goes on through the opponent, and records its ends in the shooter's trail. Both need
 * the two players and the map to exist, which FirePlayer checks beforehand.
 */
#include "game/combat/traces.h"

#include "game/combat/damage.h"
#include "game/combat/shot_common.h"
#include "game/combat/weapons.h"
#include "game/gameform.h"
#include "game/world/collision.h"
#include "game/world/geometry.h"

namespace combat {

namespace {

constexpr double kPelletFan = 1.3;  // degrees between shotgun pellets

// Player 1's beam is a lighter blue than player 2's; nothing else differs.
platform::ColorRef RailColor(int shooter) {
  return shooter == 1 ? platform::MakeColor(0, 140, 255) : platform::MakeColor(0, 105, 255);
}

bool OutsideMap(const world::Tmap& map, double x, double y) {
  return x < 0 || y < 0 || x > map.Width - 1 || y > map.Height - 1;
}

// One pellet or bullet along d from the shooter's centre.  The shotguns
// stop only at a living opponent with health left; the machine guns at any
// living one.  Whatever stopped the trace, an end point inside the box hits.
void TraceOne(game::TGameform& g, int shooter, double d, int damage, bool needs_health) {
  const world::Tmap& map = *g.world.map;
  const world::Tplayer& s = PlayerOf(g, shooter);
  const world::Tplayer& o = PlayerOf(g, 3 - shooter);
  double x = s.x + 20, y = s.y + 20;
  const double dx = 3 * world::DirX(d), dy = 3 * world::DirY(d);
  for (;;) {
    x += dx;
    y += dy;
    // The edge test must precede IsWall, so that the map is not asked about a pixel outside it.
    if (OutsideMap(map, x, y)) break;
    if (world::IsWall(map, world::Rnd(x), world::Rnd(y))) break;
    bool stops_here = o.Alive == 1 && (!needs_health || o.Health > 0);
    if (stops_here && InsideBox(x, y, o)) break;
  }
  if (InsideBox(x, y, o)) DamagePlayer(g, 3 - shooter, damage, shooter);
  int kind = 1 + g.Random(10);
  SpawnPuff(g, world::Rnd(x) - 4, world::Rnd(y) - 4, kind);
}

double NextSpreadAngle(game::TGameform& g, int angle) {
  // A table value of 15 flies straight; 18 turns the shot by +0.3 degrees and 5 by -1.
  int spread = g.world.SpreadTable[world::NextTableIndex(g.world.SpreadIndex)];
  return world::WrapAngleReal(angle + (spread - 15) / 10.0);
}

}  // namespace

void FireTracedShot(game::TGameform& g, int shooter, int weapon) {
  const int angle = PlayerOf(g, shooter).Angle;
  switch (weapon) {
    case 1:
      // Pellet 3 flies straight, and the fan reaches from -2.6 to +2.6 degrees.
      for (int i = 1; i <= 5; ++i)
        TraceOne(g, shooter, world::WrapAngleReal(angle + (i - 3) * kPelletFan), 9, true);
      break;
    case 2:
      // Pellet 5 flies straight, and the fan reaches from -5.2 to +6.5 degrees.
      for (int i = 1; i <= 10; ++i)
        TraceOne(g, shooter, world::WrapAngleReal(angle + (i - 5) * kPelletFan), 9, true);
      break;
    case 3:
    case 4:
      TraceOne(g, shooter, NextSpreadAngle(g, angle), 6, false);
      break;
    default:
      break;
  }
}

void FireRailgun(game::TGameform& g, int shooter) {
  const world::Tmap& map = *g.world.map;
  const world::Tplayer& s = PlayerOf(g, shooter);
  const int opponent = 3 - shooter;
  const double dx = world::DirX(s.Angle), dy = world::DirY(s.Angle);
  const double start_x = s.x + 20 + 20 * dx, start_y = s.y + 20 + 20 * dy;
  double x = start_x, y = start_y;
  bool hit = false;
  do {
    x += dx;
    y += dy;
    // The box is tested before the loop's wall test, so an opponent reached on the beam's last
    // step is still hit. Without the flag, each 1 px step inside the box would deal 100 again.
    if (!hit && InsideBox(x, y, PlayerOf(g, opponent))) {
      DamagePlayer(g, opponent, 100, shooter);
      hit = true;
    }
  } while (!OutsideMap(map, x, y) && !world::IsWall(map, world::Rnd(x), world::Rnd(y)));

  const int x1 = world::Rnd(start_x), y1 = world::Rnd(start_y);
  const int x2 = world::Rnd(x), y2 = world::Rnd(y);
  const int cx = g.world.CameraX, cy = g.world.CameraY;
  g.canvas.SetPen(RailColor(shooter), 2);
  g.canvas.Line(x1 + cx, y1 + cy, x2 + cx, y2 + cy);
  g.canvas.Release();
  RailTrail& trail = g.combat.Trail(shooter);
  // The trail keeps world coordinates without the camera, unlike the line drawn above.
  trail.x1 = x1;
  trail.y1 = y1;
  trail.x2 = x2;
  trail.y2 = y2;
  trail.counter = 50;
}

}  // namespace combat
