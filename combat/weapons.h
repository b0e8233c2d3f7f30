// Weapons and firing, weapon change, and the effect particles.
#pragma once

namespace app { class TGameform; }

namespace combat {

// The fire routine of one shooter (1 or 2): event bit, alive, "noammo",
// Needs, cooldown, sound, effect, ammunition, in that order.
void FirePlayer(app::TGameform& g, int shooter);
inline void FirePlayer1(app::TGameform& g) { FirePlayer(g, 1); }
inline void FirePlayer2(app::TGameform& g) { FirePlayer(g, 2); }

// The next owned weapon with ammunition; FireDelay 27.
void NextWeapon(app::TGameform& g, int player);
inline void NextWeapon1(app::TGameform& g) { NextWeapon(g, 1); }
inline void NextWeapon2(app::TGameform& g) { NextWeapon(g, 2); }

// First inactive record of 40; nothing when all are active.
void SpawnPuff(app::TGameform& g, int x, int y, int kind);
void SpawnBlood(app::TGameform& g, int x, int y, int kind);

}  // namespace combat
