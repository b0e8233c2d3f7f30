// Damage, death and frags: the one damage routine for either victim.
#pragma once

namespace game {
class TGameform;
}

namespace combat {

// Quad, armour, blood, frags, pain sound, death check (live play); only the
// pain sound during a replay.
void DamagePlayer(game::TGameform& g, int victim, int amount, int attacker);
inline void DamagePlayer1(game::TGameform& g, int amount, int attacker) {
  DamagePlayer(g, 1, amount, attacker);
}
inline void DamagePlayer2(game::TGameform& g, int amount, int attacker) {
  DamagePlayer(g, 2, amount, attacker);
}

// The death check alone, player 1 then player 2 (replays); a burst body
// also sets its gibbed flag.
void CheckDeaths(game::TGameform& g);
// Death check of step 4 of the damage routine, for both players.
void DeathCheck(game::TGameform& g, bool mark_gibbed);

}  // namespace combat
