// The players' controls: keys, player 2's mouse travel and two game
// controllers made into the input states, the input states into the
// players' commands (game/player_command.h), and a command into a
// player's walking, turning and side-stepping.
//
// Called by the match frame's controls step (live matches only; a replay
// takes its controls from the file), by a network client, which sends its
// own command to the host instead of applying it, and by its prediction.
#pragma once

#include "game/player_command.h"

namespace world {
class Tplayer;
struct MotionContext;
}  // namespace world

namespace game {

class TGameform;

// Both players' commands of one frame: [1] and [2].
struct FrameCommands {
  PlayerCommand player[3];
};

// The input states of this frame: every assigned key and joystick state,
// then the controllers' held controls (with two controllers only).
void UpdateInput(TGameform& g);
// The held buttons one player's input states say (player 1 also fires by
// its fire key); no turn by travel, no weapon presses.
PlayerCommand HeldCommand(const TGameform& g, int player);
// This frame's commands from the local devices: the input states, player
// 2's mouse travel (taken, so the cursor re-centres) and right stick, and
// the mouse's or controller 2's fire.
FrameCommands LocalCommands(TGameform& g);
// Step 5's steering: player 1 by its command unless the bot drives him,
// player 2 by its own.  Weapon presses are not applied here.
void ApplyCommands(TGameform& g, const FrameCommands& commands);
// The local devices' commands applied, as a live frame without network
// play does it.
void ApplyControls(TGameform& g);

// Player 2's steering of one frame, as step 5 does it: a living player
// stops or side-steps by its command and turns by its `turn`; the walk
// buttons then set its walk, living or not.  Side-steps collide with what
// `motion` holds only (the live game's is world::MotionOf), so a network
// client predicting its own player runs the same steps on its copy.
void SteerPlayer2(const world::MotionContext& motion, world::Tplayer& p,
                  const PlayerCommand& command);

// Both controller slots hold a controller.
bool TwoPads(const TGameform& g);
// Controller 2's trigger holds player 2's fire flag the way the left
// button does; releasing it clears only what it set.
void PadFire(TGameform& g, bool held);

}  // namespace game
