// The invariants of a running game, checked after a frame by the fuzzers,
// the soak (`kbtool soak`) and the reliability tests.
//
// CheckGame returns "" when everything holds, else a description of the
// first broken invariant.  Bounds on health, armour and ammunition are far
// outside anything play reaches; they catch wrapped or runaway values.
#pragma once

#include <cmath>
#include <sstream>
#include <string>

#include "game/gameform.h"

namespace fuzz {

namespace invariants_detail {

constexpr int kPuffLife = 13, kBloodLife = 24;  // combat's particle lifetimes
// Subtracted from the map's size to bound a player's position: on a map 640 wide, x may run from 0
// to 600.
constexpr int kBox = 40;

// Slots count from 1 to kSlots inclusive and entry 0 must stay unused, so both arrays need kSlots
// + 1 entries. A used slot must have an object; an object in an unused slot is accepted.
template <class Pool>
std::string CheckPool(const char* name, const Pool& pool) {
  if (pool.used[0] != 0) return std::string(name) + ": slot 0 is used";
  for (int s = 1; s <= Pool::kSlots; ++s) {
    if (pool.used[s] > 1) return std::string(name) + ": used flag " + std::to_string(pool.used[s]);
    if (pool.used[s] && !pool.object[s])
      return std::string(name) + ": slot " + std::to_string(s) + " used without an object";
  }
  return "";
}

// Unlike the pools, these arrays are used from index 0. The lifetime itself is still a legal age:
// with a life of 13, age 13 passes and 14 fails. The age of an inactive particle is ignored.
template <int N>
std::string CheckParticles(const char* name, const combat::Particle (&particles)[N], int life) {
  for (int i = 0; i < N; ++i) {
    const combat::Particle& p = particles[i];
    if (p.active > 1) return std::string(name) + ": active flag " + std::to_string(p.active);
    if (p.active && (p.age < 0 || p.age > life))
      return std::string(name) + "[" + std::to_string(i) + "]: age " + std::to_string(p.age);
  }
  return "";
}

inline std::string CheckPlayer(const game::TGameform& g, int n, const world::Tplayer& p) {
  std::ostringstream why;
  why << "player " << n << ": ";
  const world::Tmap* map = g.world.map.get();
  // Must come before the range tests: every ordered comparison with NaN is false, so a NaN
  // position would pass them.
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return why.str() + "position is not finite";
  if (map && map->Width >= kBox && (p.x < 0 || p.x > map->Width - kBox)) {
    why << "x " << p.x << " outside 0.." << map->Width - kBox;
    return why.str();
  }
  // Maps may be as low as 1, and below 40 the upper limit would be negative, leaving no legal y;
  // the test is skipped for them.
  if (map && map->Height >= kBox && (p.y < 0 || p.y > map->Height - kBox)) {
    why << "y " << p.y << " outside 0.." << map->Height - kBox;
    return why.str();
  }
  if (p.CurrentWeapon > 9) return why.str() + "weapon " + std::to_string(p.CurrentWeapon);
  if (p.Angle < 0 || p.Angle >= 360) return why.str() + "angle " + std::to_string(p.Angle);
  // A replay takes health from the file, which may hold any 16-bit value.
  if (!g.Replaying && (p.Health < -5000 || p.Health > 30000))
    return why.str() + "health " + std::to_string(p.Health);
  if (p.Armor < 0 || p.Armor > (1 << 30)) return why.str() + "armor " + std::to_string(p.Armor);
  if (p.Alive > 1) return why.str() + "alive flag " + std::to_string(p.Alive);
  // Ten weapons, 0 to 9, matching the limit on CurrentWeapon above.
  for (int k = 0; k < 10; ++k) {
    if (p.OwnedWeapons[k] > 1) return why.str() + "owned flag " + std::to_string(k);
    if (p.Ammo[k] < 0 || p.Ammo[k] > (1 << 30))
      return why.str() + "ammo" + std::to_string(k) + " " + std::to_string(p.Ammo[k]);
  }
  if (p.FireDelay < 0 || p.PainDelay < 0 || p.QuadTimer < 0 || p.AnimCounter < 0)
    return why.str() + "a negative counter";
  return "";
}

}  // namespace invariants_detail

// Only reads the game, and stops at the first broken rule. The map and table checks run in every
// state, the player checks only during an active match.
inline std::string CheckGame(const game::TGameform& g) {
  using namespace invariants_detail;
  const uint16_t state = g.GameState;
  // The state must be exactly one set bit: 4 & 3 is 0 and passes, 6 & 5 is 4 and fails. Zero needs
  // its own test because it would pass the mask.
  if (state == 0 || (state & (state - 1)) != 0) return "game state " + std::to_string(state);
  if (const world::Tmap* map = g.world.map.get()) {
    if (map->Width != 640 && map->Width != 1280) return "map width " + std::to_string(map->Width);
    if (map->Height < 1 || map->Height > 960) return "map height " + std::to_string(map->Height);
    for (const auto& column : map->Items)
      for (const world::ItemCell& cell : column)
        if (cell.RespawnTimer < 0) return "item respawn timer " + std::to_string(cell.RespawnTimer);
  }
  const game::WorldState& w = g.world;
  // Both ends are legal, so the range covers 101 values.
  for (int index : {w.SpawnIndex, w.DeathAnimIndex, w.SpreadIndex})
    if (index < 0 || index > 100) return "table index " + std::to_string(index);
  if (g.MatchActive && g.GameState == game::gsMatch) {
    if (!w.map) return "match without a map";
    // Players are numbered from 1, and both must exist while a match runs.
    for (int n = 1; n <= 2; ++n) {
      const world::Tplayer* p = w.Player(n);
      if (!p) return "match without player " + std::to_string(n);
      std::string why = CheckPlayer(g, n, *p);
      if (!why.empty()) return why;
    }
  }
  const combat::CombatState& c = g.combat;
  // The whole list is built before the loop looks at it, so all eight checks run each time; when
  // several fail, the earliest in this order is reported.
  for (const std::string& why :
       {CheckPool("pistol pool", c.PistolPool), CheckPool("bfg pool", c.BfgPool),
        CheckPool("hb pool", c.HbPool), CheckPool("rocket pool", c.RocketPool),
        CheckPool("grenade pool", c.GrenadePool), CheckPool("gib pool", c.GibPool),
        CheckParticles("puffs", c.Puffs, kPuffLife),
        CheckParticles("blood", c.BloodDrops, kBloodLife)}) {
    if (!why.empty()) return why;
  }
  if (c.RailTrail1.counter < 0 || c.RailTrail2.counter < 0) return "negative rail trail counter";
  // An open file needs a reason: a recording name or a replay. The reverse, a name without an open
  // file, is not reported.
  if (g.demo.RecordingName.empty() && g.demo.file && !g.Replaying)
    return "a demo file open while neither recording nor replaying";
  return "";
}

}  // namespace fuzz
