// What the match frame draws over the world objects: the fallen players,
// the rail trails, explosions, impact puffs, blood, spawn flashes and
// crosshairs.
#include <cmath>
#include <string>

#include "app/match_screen.h"
#include "game/combat/frame_steps.h"
#include "game/gameform.h"
#include "game/pictures.h"
#include "game/world/collision.h"
#include "game/world/geometry.h"
#include "platform/draw.h"

namespace app {
namespace {

// Draws the overlay layers of a match frame by reading player, trail, particle and flash state
// from g and painting it onto the shared surface. World positions become screen positions by
// adding CameraX and CameraY, so the camera must be settled before these routines run. A picture
// that isn't found makes its layer drop out quietly. Counters and ages choose the pattern or
// colour and are only read here.
struct DeathFrame {
  int width, height;
};

DeathFrame DeathFrameSize(const world::ModelRecord& m, int variant) {
  switch (variant) {
    case 1:
      return {m.die1x, m.die1y};
    case 2:
      return {m.die2x, m.die2y};
    default:
      return {m.die3x, m.die3y};
  }
}

// Three frames per pattern, then the last pattern until the respawn.
int DeathPattern(const platform::Picture& picture, int counter) {
  // With 5 patterns, counters 0 to 14 give patterns 0 to 4, and 15 onwards stays at 4.
  const int count = picture.PatternCount();
  return counter < 3 * count ? counter / 3 : count - 1;
}

void DrawFallenPlayer(TGameform& g, int n) {
  const world::Tplayer* p = g.world.Player(n);
  if (!p || p->Alive != 0 || p->Health < -51 || g.world.Gibbed(n) != 0) return;
  // An unknown variant falls back to 1, so the picture name and the frame size agree; a valid one
  // gives names such as "pl2die3".
  const int variant = p->DeathVariant >= 1 && p->DeathVariant <= 3 ? p->DeathVariant : 1;
  const platform::Picture* picture =
      g.images.Find("pl" + std::to_string(n) + "die" + std::to_string(variant));
  if (!picture) return;
  const DeathFrame size = DeathFrameSize(g.models[n], variant);
  platform::DrawSpriteRotated(g.surface, *picture, world::Rnd(p->x) + 20 + g.world.CameraX,
                              world::Rnd(p->y) + 20 + g.world.CameraY, size.width, size.height,
                              DeathPattern(*picture, p->AnimCounter), 0.5, n == 1 ? 0.5 : 0.7,
                              world::Rnd(p->Angle * 0.7));
}

void DrawTrail(TGameform& g, const combat::RailTrail& trail, int green) {
  // A zero counter means there is no trail to draw.
  if (trail.counter == 0) return;
  g.canvas.SetPen(platform::MakeColor(0, green & 0xFF, 255), 2);
  g.canvas.Line(trail.x1 + g.world.CameraX, trail.y1 + g.world.CameraY, trail.x2 + g.world.CameraX,
                trail.y2 + g.world.CameraY);
}

void DrawParticles(TGameform& g, const combat::Particle (&particles)[combat::kParticles],
                   game::PictureNumber number, int age_per_pattern) {
  const platform::Picture* picture = g.images.ByIndex(number);
  if (!picture) return;
  for (const combat::Particle& q : particles) {
    if (!q.active || !world::IsOnScreen(g, q.x, q.y)) continue;
    // Each kind owns four consecutive patterns: kind 2 at age 9, with 4 ages per pattern, gives 8
    // + 2 = 10. An age of 4 * age_per_pattern or more would run into the next kind's patterns.
    const int pattern = 4 * q.kind + q.age / age_per_pattern;
    platform::DrawSprite(g.surface, *picture, q.x + g.world.CameraX, q.y + g.world.CameraY,
                         pattern);
  }
}

void DrawSpawnFlashes(TGameform& g) {
  const platform::Picture* picture = g.images.ByIndex(game::kSpawnFlash);
  if (!picture) return;
  for (int n = 1; n <= 2; ++n) {
    const game::SpawnEffect& e = g.world.spawn_effect[n];
    if (world::IsOnScreen(g, e.x, e.y))
      platform::DrawSprite(g.surface, *picture, e.x + g.world.CameraX, e.y + g.world.CameraY,
                           e.counter / 2);
  }
}

// 77 pixels ahead of each living player.
void DrawCrosshairs(TGameform& g) {
  const platform::Picture* picture = g.images.ByIndex(game::kCrosshairs);
  if (!picture) return;
  for (int n = 1; n <= 2; ++n) {
    const world::Tplayer* p = g.world.Player(n);
    if (!p || p->Alive != 1) continue;
    // UpdateCamera centres on the same ShownPose, which keeps the crosshair in step with the view.
    const world::Pose shown = world::ShownPose(g, *p);
    const int x =
        world::Rnd(77 * world::DirX(shown.angle)) + world::Rnd(shown.x) + 18 + g.world.CameraX;
    const int y =
        world::Rnd(77 * world::DirY(shown.angle)) + world::Rnd(shown.y) + 18 + g.world.CameraY;
    platform::DrawSprite(g.surface, *picture, x, y,
                         n == 1 ? g.settings.p1cross : g.settings.p2cross);
  }
}

}  // namespace

// Player 2 goes first, so player 1's body lies on top where they overlap.
void DrawDeathAnimations(TGameform& g) {
  DrawFallenPlayer(g, 2);
  DrawFallenPlayer(g, 1);
}

void DrawRailTrails(TGameform& g) {
  const combat::RailTrail& t1 = g.combat.RailTrail1;
  const combat::RailTrail& t2 = g.combat.RailTrail2;
  // Green falls as the counter rises: at 10 the trails get 220 and 225. They reach 0 at 120 and
  // 85; beyond that the mask in DrawTrail wraps the value.
  DrawTrail(g, t1, 240 - 2 * t1.counter);
  DrawTrail(g, t2, 255 - 3 * t2.counter);
}

// Later calls paint over earlier ones, so the crosshairs stay visible above everything else here.
void DrawEffects(TGameform& g) {
  combat::DrawExplosions(g);
  DrawParticles(g, g.combat.Puffs, game::kPuffs, 4);
  DrawParticles(g, g.combat.BloodDrops, game::kBlood, 6);
  DrawSpawnFlashes(g);
  DrawCrosshairs(g);
}

}  // namespace app
