// Match start: a fresh world on the selected map.
#pragma once

#include <cstdint>

namespace game {
class TGameform;
}

namespace world {

class Tmap;

// Called by the new-game menu after it has set GameState to gsMatch, with
// the map chosen there: MapList[map_index].  MapIndex is set to it first,
// as the recording's head and network play name the match's map by it.
// The recording's name and the limits are the menu's, read after the start
// has stopped a running recording.  A map that cannot be loaded stops the
// start before anything of the world changes: a console line, and the game
// returns to the new-game menu.
void StartMatch(game::TGameform& g, int map_index);
// Empties every pool, trail, puff and blood drop; clears deaths and the
// gibbed flags.  Shared by the match and the replay start.
void ResetWorld(game::TGameform& g);
// Creates Players[number] at the next SpawnTable point (player 1) or at
// ChooseSpawnPoint (player 2), with its spawn flash.
void PlaceStartingPlayers(game::TGameform& g);
// The camera a match or replay starts with: the shared view when the
// sharedview setting is on and the map is larger than the screen, else 0.
uint8_t StartCamera(const game::TGameform& g, const Tmap& map);

}  // namespace world
