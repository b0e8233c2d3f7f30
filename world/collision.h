// Collision and visibility queries against the current map and players.
// They keep no state of their own.
#pragma once

namespace app { class TGameform; }

namespace world {

class Tmap;
class Tplayer;

// The Walls value at (x, y) differs from EmptyIndex; -1 <= x <= 1289 and
// -1 <= y <= 969.  Reads outside the grid count as wall.
bool IsWall(const Tmap& map, int x, int y);
// Outside 0..Width x 0..Height (both limits inclusive) or a wall.
bool IsBlocked(const Tmap& map, int x, int y);
// Pushes a player that has just moved back out of walls, axis by axis,
// looking one step ahead by the frame's own motion.
void ResolveWallCollision(app::TGameform& g, Tplayer& player);
// Pushes a player back out of the other player's box.
void ResolvePlayerOverlap(app::TGameform& g, Tplayer& player);
// The map point is within the current view, with a 20-pixel margin.
bool IsOnScreen(const app::TGameform& g, double x, double y);

}  // namespace world
