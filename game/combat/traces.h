// The instant-hit shots of the fire routine: shotgun and machine-gun traces
// and the railgun beam.  Called by FirePlayer after the sound, before the
// cooldown and ammunition are taken.
#pragma once

namespace game {
class TGameform;
}

namespace combat {

// Weapons 1 to 4: the pellets or the one spread bullet of the shooter, each
// traced 3 px at a time to a wall, the map edge or the opponent.
void FireTracedShot(game::TGameform& g, int shooter, int weapon);
// Weapon 8: a 1 px beam through the opponent (hit once) to a wall or the
// edge; draws the line and stores the shooter's trail.
void FireRailgun(game::TGameform& g, int shooter);

}  // namespace combat
