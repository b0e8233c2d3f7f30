// Collision and visibility queries against the current map and players.
// They keep no state of their own.
//
// A player's motion (walking, side-steps, wall and player collision) reads
// only a MotionContext: the map, the other player and two picture counts.
// The live game makes one from the game object (MotionOf, game/world/
// player.h) each time it moves a player; a network client predicting its own player makes one
// from its world and runs the same motion on a copy (net/prediction.h).
#pragma once

namespace game {
class TGameform;
}

namespace world {

class Tmap;
class Tplayer;

// What one player's motion collides with and the run constants it reads.
// It only points at things that outlive one motion step.
struct MotionContext {
  const Tmap* map = nullptr;       // none before a map is loaded: nothing collides
  const Tplayer* other = nullptr;  // the other player, when there is one
  // Patterns of the moving player's walk picture: the walk animation's
  // length is twice this.
  int walk_patterns = 0;
  // Patterns of the other player's death picture, while he lies dead: his
  // corpse blocks while that animation runs.
  int other_death_patterns = 0;
};

// The Walls value at (x, y) differs from EmptyIndex; -1 <= x <= 1289 and
// -1 <= y <= 969.  Reads outside the grid count as wall.
bool IsWall(const Tmap& map, int x, int y);
// Outside 0..Width x 0..Height (both limits inclusive) or a wall.
bool IsBlocked(const Tmap& map, int x, int y);
// Pushes a player that has just moved back out of walls, axis by axis,
// looking one step ahead by the frame's own motion.
void ResolveWallCollision(const MotionContext& motion, Tplayer& player);
void ResolveWallCollision(game::TGameform& g, Tplayer& player);
// The same for a box whose top-left corner moved to (*x, *y) from the
// rounded (prev_x, prev_y).
void ResolveBoxWalls(const Tmap& map, double* x, double* y, int prev_x, int prev_y);

// A player box walked in a straight line, its centre from one point to
// another in 4 px steps, each step resolved against the walls as a player's
// is.  `arrived` when no step was pushed back or left the map; (x, y) is
// the centre after the last clean step.
struct BoxWalk {
  bool arrived;
  double x, y;
};
BoxWalk WalkBox(const Tmap& map, double from_x, double from_y, double to_x, double to_y);
// Pushes a player back out of the other player's box.
void ResolvePlayerOverlap(const MotionContext& motion, Tplayer& player);
void ResolvePlayerOverlap(game::TGameform& g, Tplayer& player);
// The map point is within the current view, with a 20-pixel margin.
bool IsOnScreen(const game::TGameform& g, double x, double y);

}  // namespace world
