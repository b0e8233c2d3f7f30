// The combat steps of one match frame, called by the frame loop in its
// order, and the clearing of the pools at a match or replay start.
#pragma once

namespace game {
class TGameform;
}

namespace combat {

// Step 4: both players' weapon cooldowns, the rail-trail counters, then
// the ageing of puffs (off after 13) and blood drops (off after 24).
void CountDownCombat(game::TGameform& g);
// Step 8: every used gib slot, 1..15.
void UpdateGibs(game::TGameform& g);
// Step 10: pistol 1..20, BFG 1..8, hb 1..100, rockets 1..20, grenades 1..20.
void UpdateProjectiles(game::TGameform& g);
// Step 14: every exploding rocket, then every exploding grenade.
void DrawExplosions(game::TGameform& g);
// Empties the pools, the trails and the particles (not the cooldowns).
void ClearCombatForNewMatch(game::TGameform& g);

}  // namespace combat
