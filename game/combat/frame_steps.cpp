// The combat steps of the match frame.
#include "game/combat/frame_steps.h"

#include "game/gameform.h"

namespace combat {

namespace {

// A particle is still active at exactly this age: a puff aged 13 stays, and the step that makes it
// 14 switches it off.
constexpr int kPuffLife = 13, kBloodLife = 24;

template <int N>
void AgeParticles(Particle (&pool)[N], int life) {
  for (Particle& p : pool) {
    if (!p.active) continue;
    ++p.age;
    if (p.age > life) p.active = 0;
  }
}

// Calls Update on the object of every used slot, in slot order.  An
// Update may release its own slot; the object stays until replaced.
template <class T, int N>
void UpdatePool(game::TGameform& g, Pool<T, N>& pool) {
  // Slots start at 1 because FirstFree returns 0 for a full pool. The flag is read afresh at each
  // slot, so one freed earlier in the pass is skipped.
  for (int s = 1; s <= N; ++s)
    if (pool.used[s] && pool.object[s]) pool.object[s]->Update(g);
}

template <class T, int N>
void DrawPoolExplosions(game::TGameform& g, Pool<T, N>& pool) {
  for (int s = 1; s <= N; ++s)
    if (pool.used[s] && pool.object[s]) pool.object[s]->DrawExplosion(g);
}

}  // namespace

void CountDownCombat(game::TGameform& g) {
  CombatState& c = g.combat;
  // Counters stop at zero; the cooldowns are uint8_t, so counting below it would wrap to 255.
  for (int player = 1; player <= 2; ++player)
    for (int w = 0; w < 10; ++w)
      if (c.Cooldown(player)[w] != 0) --c.Cooldown(player)[w];
  if (c.RailTrail1.counter != 0) --c.RailTrail1.counter;
  if (c.RailTrail2.counter != 0) --c.RailTrail2.counter;
  AgeParticles(c.Puffs, kPuffLife);
  AgeParticles(c.BloodDrops, kBloodLife);
}

void UpdateGibs(game::TGameform& g) {
  if (!g.world.map || !g.world.Player(1) || !g.world.Player(2)) return;
  UpdatePool(g, g.combat.GibPool);
}

void UpdateProjectiles(game::TGameform& g) {
  if (!g.world.map || !g.world.Player(1) || !g.world.Player(2)) return;
  CombatState& c = g.combat;
  // A grenade blast deals its damage inside Update, so pool order, then slot order, settles which
  // of several hits in one frame lands first.
  UpdatePool(g, c.PistolPool);
  UpdatePool(g, c.BfgPool);
  UpdatePool(g, c.HbPool);
  UpdatePool(g, c.RocketPool);
  UpdatePool(g, c.GrenadePool);
}

void DrawExplosions(game::TGameform& g) {
  if (!g.world.map) return;
  DrawPoolExplosions(g, g.combat.RocketPool);
  DrawPoolExplosions(g, g.combat.GrenadePool);
}

void ClearCombatForNewMatch(game::TGameform& g) {
  CombatState& c = g.combat;
  // Clear also destroys the objects, where Release keeps them, so this must not run from inside an
  // object's Update.
  c.PistolPool.Clear();
  c.BfgPool.Clear();
  c.HbPool.Clear();
  c.RocketPool.Clear();
  c.GrenadePool.Clear();
  c.GibPool.Clear();
  c.RailTrail1.counter = 0;
  c.RailTrail2.counter = 0;
  c.SoundedAhead[1] = c.SoundedAhead[2] = 0;
  for (Particle& p : c.Puffs) p.active = 0;
  for (Particle& p : c.BloodDrops) p.active = 0;
}

}  // namespace combat
