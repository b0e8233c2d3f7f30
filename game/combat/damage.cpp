// Damage, frags, pain sounds and the death check.
#include "game/combat/damage.h"

#include <memory>
#include <string>

#include "game/combat/weapons.h"
#include "game/gameform.h"
#include "game/world/demo.h"
#include "game/world/geometry.h"

namespace combat {

namespace {

constexpr int kBurstHealth = -51;   // below this a killed body bursts
constexpr int kDeathGibSlots = 11;  // slots 12..15 are left to rockets

// Armour: a hit on armour costs the armour two thirds and the
// health one third; armour too thin to take that is used up and lowers the
// damage by one and a half times itself.  Returns the damage as left.
int Harm(world::Tplayer& v, int damage) {
  if (v.Alive != 1) return damage;
  if (v.Armor == 0) {
    v.Health = static_cast<int16_t>(v.Health - damage);
    return damage;
  }
  const int32_t armor = v.Armor;
  const int absorbed = world::Rnd(0.66 * damage);
  if (armor > absorbed) {
    v.Health = static_cast<int16_t>(v.Health - world::Rnd(0.33 * damage));
    v.Armor = armor - absorbed;
  } else if (armor > 0) {
    damage -= world::Rnd(1.5 * armor);
    v.Health = static_cast<int16_t>(v.Health - damage);
    v.Armor = 0;
  }
  return damage;
}

// One drop per started 15 of damage; none for damage of -15 or less.
void SpillBlood(game::TGameform& g, const world::Tplayer& v, int damage) {
  const int n = damage / 15;
  if (n < 0) return;
  for (int i = 0; i <= n; ++i) {
    int x = world::Rnd(v.x) + g.Random(40) - 4;
    int y = world::Rnd(v.y) + g.Random(40) - 4;
    int kind = 1 + g.Random(3);
    SpawnBlood(g, x, y, kind);
  }
}

void CountFrag(game::TGameform& g, int victim, int attacker) {
  const world::Tplayer& v = *g.world.Player(victim);
  if (v.Health > 0 || v.Alive != 1) return;
  if (attacker == 3 - victim) {
    ++g.world.Frags(attacker);
    g.world.EventFlags(attacker) |= world::kEventFragGained;
  } else if (attacker == victim) {
    --g.world.Frags(victim);
    g.world.EventFlags(victim) |= world::kEventFragLost;
  }
}

const char* PainLevel(int health) {
  if (health <= 25) return "pain25";
  if (health <= 50) return "pain50";
  if (health <= 75) return "pain75";
  return "pain100";
}

// The level follows the victim's health; the voice and its pacing belong
// to the attacker (the victim itself on self-damage).
void PlayPain(game::TGameform& g, int victim, int attacker) {
  const int health = g.world.Player(victim)->Health;
  if (health <= 0) return;
  if (attacker != 1 && attacker != 2) return;
  world::Tplayer& voice = *g.world.Player(attacker);
  if (voice.PainDelay != 0) return;
  g.PlaySound("p" + std::to_string(attacker) + PainLevel(health));
  voice.PainDelay = 30;
}

void Kill(game::TGameform& g, int n, bool mark_gibbed) {
  world::Tplayer& p = *g.world.Player(n);
  p.AnimCounter = 0;
  p.DeathVariant = g.world.DeathAnimTable[world::NextTableIndex(g.world.DeathAnimIndex)] + 1;
  p.Alive = 0;
  ++g.world.Deaths(n);
  if (p.Health < kBurstHealth) {
    auto& pool = g.combat.GibPool;
    if (int slot = pool.FirstFree(kDeathGibSlots)) {
      const int heading = g.world.Other(n)->Angle;
      pool.object[slot] =
          std::make_unique<Tmeat>(g, world::Rnd(p.x) + 20, world::Rnd(p.y) + 20, heading, slot);
    }
    g.PlaySound("meat");
    if (mark_gibbed) g.world.Gibbed(n) = 1;
  } else {
    int cry = 1 + g.Random(3);
    g.PlaySound("p" + std::to_string(n) + "die" + std::to_string(cry));
  }
}

}  // namespace

void DamagePlayer(game::TGameform& g, int victim, int amount, int attacker) {
  world::Tplayer* v = g.world.Player(victim);
  if (!v || !g.world.Other(victim)) return;
  // In a replay health, armour, frags and deaths come from the recording.
  if (!g.Replaying) {
    world::Tplayer* a = (attacker == 1 || attacker == 2) ? g.world.Player(attacker) : nullptr;
    if (a && a->QuadTimer > 0) amount *= 4;
    amount = Harm(*v, amount);
    SpillBlood(g, *v, amount);
    CountFrag(g, victim, attacker);
  }
  PlayPain(g, victim, attacker);
  if (!g.Replaying) DeathCheck(g, false);
}

void DeathCheck(game::TGameform& g, bool mark_gibbed) {
  for (int n = 1; n <= 2; ++n) {
    world::Tplayer* p = g.world.Player(n);
    if (p && g.world.Other(n) && p->Health <= 0 && p->Alive == 1) Kill(g, n, mark_gibbed);
  }
}

void CheckDeaths(game::TGameform& g) { DeathCheck(g, true); }

}  // namespace combat
