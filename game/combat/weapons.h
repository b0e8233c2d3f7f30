// Weapons and firing, weapon change, and the effect particles.
#pragma once

namespace game {
class TGameform;
}
namespace world {
class Tplayer;
}

namespace combat {

// The fire routine of one shooter (1 or 2): event bit, alive, "noammo",
// Needs, cooldown, sound, effect, ammunition, in that order.
void FirePlayer(game::TGameform& g, int shooter);
inline void FirePlayer1(game::TGameform& g) { FirePlayer(g, 1); }
inline void FirePlayer2(game::TGameform& g) { FirePlayer(g, 2); }

// A shooter holding fire would shoot (and sound) within `frames` frames:
// alive, its weapon loaded and meeting its needs, its delays that short.
// A network client asks it of its predicted player.
bool FiresWithin(game::TGameform& g, const world::Tplayer& p, int shooter, int frames);
// Frames between two shots of a weapon.
int FireCooldown(int weapon);

// The next owned weapon with ammunition; FireDelay 27.
void NextWeapon(game::TGameform& g, int player);
inline void NextWeapon1(game::TGameform& g) { NextWeapon(g, 1); }
inline void NextWeapon2(game::TGameform& g) { NextWeapon(g, 2); }
// The same on any player object (a network client's prediction of its
// own player).
void NextWeaponOf(world::Tplayer& p);

// First inactive record of 40; nothing when all are active.
void SpawnPuff(game::TGameform& g, int x, int y, int kind);
void SpawnBlood(game::TGameform& g, int x, int y, int kind);

}  // namespace combat
