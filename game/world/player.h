// The player entity.  Two live in the game object's `Players`, under the
// numbers 1 and 2; a respawn replaces the object.
#pragma once

#include <cstdint>

#include "game/world/collision.h"
#include "game/world/map.h"

namespace game {
class TGameform;
}

namespace world {

class Tplayer {
 public:
  // Sets the creation values; for player 1 with the bot on it also picks
  // the bot's route.  Advances DeathAnimIndex for DeathVariant.
  Tplayer(game::TGameform& g, double x, double y, int angle, int number);
  virtual ~Tplayer() = default;

  // Angle := Angle + delta, wrapped into 0..359 whatever the size.
  void Turn(int delta);
  // One frame: walk, animate, die and respawn, clamp, collide, pick up,
  // draw.  May replace this object in Players; the object stays valid
  // until the call returns.
  void Update(game::TGameform& g);
  // The motion of that frame alone for a living player: walk, animate,
  // clamp, collide; no pick-up, death or drawing.  A network client runs
  // it on a copy of its own player to predict where its inputs take him,
  // with only its map and the other player.
  void Move(const MotionContext& motion);
  // Body and weapon of a living player.
  void Draw(game::TGameform& g);

  uint8_t CurrentWeapon = 0;
  uint8_t OwnedWeapons[10] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  int32_t Ammo[10] = {999, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  int16_t Health = 100;
  int32_t Armor = 0;
  int32_t PrevX = 0, PrevY = 0;
  int32_t Number = 0;
  double x = 0, y = 0;
  int16_t Angle = 0;
  int32_t Speed = 4;
  int32_t AnimCounter = 0;
  uint8_t Walking = 0;
  uint8_t Alive = 1;
  int32_t FireDelay = 0;
  int32_t PainDelay = 0;
  int32_t DeathVariant = 1;
  int32_t QuadTimer = 0;

 private:
  // A living player's walk and animation of one frame; `move` is false in
  // a replay, whose positions come from the records.
  void Walk(const MotionContext& motion, bool move);
  // Back onto the map and out of the walls.
  void KeepOnMap(const MotionContext& motion);
};

// The live game's motion context for moving `player`: the current map, the
// other player and the loaded pictures' pattern counts.
MotionContext MotionOf(game::TGameform& g, const Tplayer& player);

// Where and how a player is drawn.
struct Pose {
  double x = 0, y = 0;
  int16_t angle = 0;
  uint8_t weapon = 0;
  int32_t anim = 0;
};
// The player as the world has him, unless WorldState::shown says to draw
// him elsewhere (a network client's own player where its inputs have
// taken him, the host's player eased through bursts of records).
Pose ShownPose(const game::TGameform& g, const Tplayer& p);

// A spawn point clear of the other player, from SpawnTable.  The search is
// bounded: after one pass over the table it takes the point farthest from
// the other player.
SpawnPoint ChooseSpawnPoint(game::TGameform& g, const Tplayer& other);

// Player 2's mouse buttons on the drawing surface (button 1 left, 2 right).
void ScrMouseDown(game::TGameform& g, int button);
void ScrMouseUp(game::TGameform& g, int button);

}  // namespace world
