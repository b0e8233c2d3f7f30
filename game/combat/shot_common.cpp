/*
 * Gives the shot code its player lookup, pixel and box tests, corpse bursting and sprite drawing.
 * Whatever changes here belongs to the TGameform passed in. A player's x and y are the top left
 * corner of the 40 px box, so its centre lies at +20. The DrawPicture functions take surface
 * coordinates, with the camera already added by the caller, while DrawSmokeTrail takes world
 * points and adds the camera itself.
 */
#include "game/combat/shot_common.h"

#include <memory>

#include "game/combat/projectiles.h"
#include "game/gameform.h"
#include "game/world/collision.h"
#include "game/world/geometry.h"
#include "platform/draw.h"

namespace combat {

world::Tplayer& PlayerOf(game::TGameform& g, int n) { return *g.world.Player(n); }

// Both ends are included: a rocket at ix 100 passes 99 and 102, which makes four columns.
bool ScanBlocked(game::TGameform& g, int x0, int x1, int y0, int y1) {
  const world::Tmap& map = *g.world.map;
  for (int cx = x0; cx <= x1; ++cx)
    for (int cy = y0; cy <= y1; ++cy)
      if (world::IsBlocked(map, cx, cy)) return true;
  return false;
}

// With p.x = 100 and margin 2, px must lie between 98 and 142, both excluded.
bool Touches(double px, double py, int margin, const world::Tplayer& p) {
  return px + margin > p.x && px - margin < p.x + 40 && py + margin > p.y && py - margin < p.y + 40;
}

bool InsideBox(double px, double py, const world::Tplayer& p) {
  return p.x < px && px < p.x + 40 && p.y < py && py < p.y + 40;
}

void BurstCorpse(game::TGameform& g, int target, int heading, int slot_limit) {
  auto& pool = g.combat.GibPool;
  // The slot is sought before anything changes, so a full pool leaves the corpse whole for a later
  // hit.
  int slot = pool.FirstFree(slot_limit);
  if (slot == 0) return;
  world::Tplayer& t = PlayerOf(g, target);
  t.Health = -52;
  pool.object[slot] =
      std::make_unique<Tmeat>(g, world::Rnd(t.x) + 20, world::Rnd(t.y) + 20, heading, slot);
  g.world.Gibbed(target) = 1;
  g.PlaySound("meat");
}

void DrawPicture(game::TGameform& g, game::PictureNumber number, int x, int y, int pattern) {
  if (platform::Picture* picture = g.images.ByIndex(number))
    platform::DrawSprite(g.surface, *picture, x, y, pattern);
}

void DrawPictureRotated(game::TGameform& g, game::PictureNumber number, int x, int y, int width,
                        int height, int pattern, double cx, double cy, int angle) {
  if (platform::Picture* picture = g.images.ByIndex(number))
    platform::DrawSpriteRotated(g.surface, *picture, x, y, width, height, pattern, cx, cy, angle);
}

void DrawPictureRotatedBlend(game::TGameform& g, game::PictureNumber number, int x, int y,
                             int width, int height, int pattern, double cx, double cy, int angle,
                             int opacity) {
  if (platform::Picture* picture = g.images.ByIndex(number))
    platform::DrawSpriteRotatedBlend(g.surface, *picture, x, y, width, height, pattern, cx, cy,
                                     angle, opacity);
}

void DrawSmokeTrail(game::TGameform& g, const TrailPoint* begin, const TrailPoint* end,
                    int first_pattern, int patterns, int back) {
  const int cx = g.world.CameraX, cy = g.world.CameraY;
  for (const TrailPoint* p = begin; p != end; ++p) {
    // Points with x at 0 or below count as unrecorded. A skipped point takes no random numbers.
    if (p->x <= 0 || !world::IsOnScreen(g, p->x, p->y)) continue;
    // The draws stand in separate statements because C++ does not fix the order in which call
    // arguments are evaluated.
    const int pattern = first_pattern + g.Random(patterns);
    const int sx = p->x + g.Random(2) - back + cx;
    const int sy = p->y + g.Random(2) - back + cy;
    DrawPicture(g, game::kSmoke, sx, sy, pattern);
  }
}

}  // namespace combat
