// The fire routine, the weapon table, launching into the pools and the
// weapon change.
#include "game/combat/weapons.h"

#include <memory>

#include "game/combat/traces.h"
#include "game/gameform.h"
#include "game/world/demo.h"
#include "game/world/geometry.h"

namespace combat {

namespace {

constexpr int kWeapons = 10;
constexpr int kNone = -1;

// Needs: ammo[need] >= need_min (and ammo[need2] >= need2_min when set).
// Takes: cost from ammo[take] and from ammo[take2] when set; the partner
// counters move together so that a pair filled alike stays equal.
struct WeaponSpec {
  int cooldown;
  int need, need_min;
  int need2, need2_min;
  int take, take2, cost;
};

constexpr WeaponSpec kWeaponTable[kWeapons] = {
    {30, 0, 1, kNone, 0, 0, kNone, 1},   // pistol
    {40, 2, 1, kNone, 0, 1, 2, 1},       // shotgun
    {60, 2, 1, 1, 2, 1, 2, 2},           // super shotgun
    {5, 3, 1, kNone, 0, 3, 4, 1},        // machine gun
    {3, 3, 1, kNone, 0, 3, 4, 1},        // chaingun
    {60, 5, 1, kNone, 0, 5, kNone, 1},   // grenade launcher
    {40, 6, 1, kNone, 0, 6, kNone, 1},   // rocket launcher
    {4, 7, 1, kNone, 0, 7, 9, 1},        // hb gun
    {120, 8, 1, kNone, 0, 8, kNone, 1},  // railgun
    {200, 9, 50, kNone, 0, 9, 7, 50},    // BFG
};

bool MeetsNeeds(const world::Tplayer& p, const WeaponSpec& w) {
  if (p.Ammo[w.need] < w.need_min) return false;
  return w.need2 == kNone || p.Ammo[w.need2] >= w.need2_min;
}

void TakeAmmo(world::Tplayer& p, const WeaponSpec& w) {
  p.Ammo[w.take] -= w.cost;
  if (w.take2 != kNone) p.Ammo[w.take2] -= w.cost;
}

// First free slot of the pool; a full pool launches nothing.
template <class T, int N>
void Launch(game::TGameform& g, Pool<T, N>& pool, int x, int y, int angle, int owner) {
  int slot = pool.FirstFree();
  if (slot == 0) return;
  pool.object[slot] = std::make_unique<T>(g, x, y, angle, slot, owner);
}

// 20 px ahead of the shooter's centre.
void LaunchAhead(game::TGameform& g, int shooter, int weapon) {
  const world::Tplayer& s = *g.world.Player(shooter);
  const int a = s.Angle;
  const int x = world::Rnd(20 * world::DirX(a)) + world::Rnd(s.x) + 20;
  const int y = world::Rnd(20 * world::DirY(a)) + world::Rnd(s.y) + 20;
  CombatState& c = g.combat;
  switch (weapon) {
    case 5:
      Launch(g, c.GrenadePool, x, y, a, shooter);
      break;
    case 6:
      Launch(g, c.RocketPool, x, y, a, shooter);
      break;
    case 7:
      Launch(g, c.HbPool, x, y, a, shooter);
      break;
    case 9:
      Launch(g, c.BfgPool, x, y, a, shooter);
      break;
    default:
      break;
  }
}

void PerformEffect(game::TGameform& g, int shooter, int weapon) {
  const world::Tplayer& s = *g.world.Player(shooter);
  switch (weapon) {
    case 0:
      Launch(g, g.combat.PistolPool, world::Rnd(s.x) + 20, world::Rnd(s.y) + 20, s.Angle, shooter);
      break;
    case 1:
    case 2:
    case 3:
    case 4:
      FireTracedShot(g, shooter, weapon);
      break;
    case 8:
      FireRailgun(g, shooter);
      break;
    default:
      LaunchAhead(g, shooter, weapon);
      break;
  }
}

template <int N>
void SpawnParticle(Particle (&pool)[N], int x, int y, int kind) {
  for (Particle& p : pool) {
    if (p.active) continue;
    p.x = x;
    p.y = y;
    p.age = 0;
    p.active = 1;
    p.kind = kind;
    return;
  }
}

}  // namespace

void FirePlayer(game::TGameform& g, int shooter) {
  g.world.EventFlags(shooter) |= world::kEventFired;
  world::Tplayer* s = g.world.Player(shooter);
  if (!s || !g.world.Player(3 - shooter) || !g.world.map) return;
  if (s->Alive != 1) return;
  const int weapon = s->CurrentWeapon;
  if (weapon >= kWeapons) return;
  // An empty weapon complains but goes on: a Needs test on the partner
  // counter (shotgun, chaingun) can still let it fire.
  if (s->Ammo[weapon] <= 0) {
    g.PlaySound("noammo");
    s->FireDelay = 40;
  }
  const WeaponSpec& spec = kWeaponTable[weapon];
  if (!MeetsNeeds(*s, spec)) return;
  uint8_t& cooldown = g.combat.Cooldown(shooter)[weapon];
  if (cooldown != 0) return;
  if (g.combat.SoundedAhead[shooter] > 0)
    --g.combat.SoundedAhead[shooter];
  else
    g.snd.Play(g.snd.ByIndex(weapon));
  PerformEffect(g, shooter, weapon);
  cooldown = static_cast<uint8_t>(spec.cooldown);
  TakeAmmo(*s, spec);
}

bool FiresWithin(game::TGameform& g, const world::Tplayer& p, int shooter, int frames) {
  const int weapon = p.CurrentWeapon;
  if (p.Alive != 1 || weapon >= kWeapons || p.Ammo[weapon] <= 0) return false;
  return MeetsNeeds(p, kWeaponTable[weapon]) && p.FireDelay <= frames &&
         g.combat.Cooldown(shooter)[weapon] <= frames;
}

int FireCooldown(int weapon) { return weapon < kWeapons ? kWeaponTable[weapon].cooldown : 0; }

void NextWeapon(game::TGameform& g, int player) {
  if (world::Tplayer* p = g.world.Player(player)) NextWeaponOf(*p);
}

void NextWeaponOf(world::Tplayer& p) {
  if (p.Alive == 0) return;
  const int current = p.CurrentWeapon < kWeapons ? p.CurrentWeapon : kWeapons - 1;
  // current + 1 .. 9, then 0 .. current: the current weapon comes last.
  for (int step = 1; step <= kWeapons; ++step) {
    int w = (current + step) % kWeapons;
    if (p.OwnedWeapons[w] == 1 && p.Ammo[w] > 0) {
      p.CurrentWeapon = static_cast<uint8_t>(w);
      p.FireDelay = 27;
      return;
    }
  }
}

void SpawnPuff(game::TGameform& g, int x, int y, int kind) {
  SpawnParticle(g.combat.Puffs, x, y, kind);
}

void SpawnBlood(game::TGameform& g, int x, int y, int kind) {
  SpawnParticle(g.combat.BloodDrops, x, y, kind);
}

}  // namespace combat
