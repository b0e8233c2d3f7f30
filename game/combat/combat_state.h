// Combat state of one match: the projectile and gib pools, the effect
// particles, the rail trails and the per-weapon cooldowns.  A match or
// replay start clears all of it (world::ResetWorld), so nothing of one
// match delays the shots of the next.
#pragma once

#include <cstdint>

#include "game/combat/projectiles.h"

namespace combat {

constexpr int kParticles = 40;

struct Particle {
  int32_t x = 0, y = 0;  // top-left where it is drawn
  int32_t age = 0;
  uint8_t active = 0;
  int32_t kind = 1;
};

struct RailTrail {
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int32_t counter = 0;  // 0 = no trail
};

struct CombatState {
  Pool<Tpistolammo, 20> PistolPool;
  Pool<Tbfgammo, 8> BfgPool;
  Pool<Thbammo, 100> HbPool;
  Pool<Trocket, 20> RocketPool;
  Pool<Tgren, 20> GrenadePool;
  Pool<Tmeat, 15> GibPool;
  Particle Puffs[kParticles];
  Particle BloodDrops[kParticles];
  RailTrail RailTrail1, RailTrail2;
  uint8_t WeaponCooldown1[10] = {};
  uint8_t WeaponCooldown2[10] = {};
  // Shots of player n whose fire sound a network client has played ahead,
  // from its own prediction: the replayed shot stays silent for each.
  uint8_t SoundedAhead[3] = {};

  RailTrail& Trail(int player) { return player == 1 ? RailTrail1 : RailTrail2; }
  uint8_t* Cooldown(int player) { return player == 1 ? WeaponCooldown1 : WeaponCooldown2; }
};

}  // namespace combat
