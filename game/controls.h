// The players' controls: keys, player 2's mouse travel and two game
// controllers made into the input states, and the input states made into
// the players' walking, turning and side-stepping.
//
// Called by the match frame's controls step (live matches only; a replay
// takes its controls from the file) and by a network client, which sends
// its input states to the host instead of applying them.
#pragma once

namespace world {
class Tplayer;
}

namespace game {

class TGameform;

// The steering keys one player holds in a frame.
struct HeldKeys {
  bool forward, back, turn_left, turn_right, step_left, step_right;
};

// The input states of this frame: every assigned key and joystick state,
// then the controllers' held controls (with two controllers only).
void UpdateInput(TGameform& g);
// Step 5 of a live frame: the keys for player 1 (unless the bot drives
// him), keys and mouse (or the network's turn) for player 2.
void ApplyControls(TGameform& g);

// Player 2's steering of one frame, as step 5 does it: a living player
// stops or side-steps by its keys and turns by `turn` degrees; the walk
// keys then set its walk, living or not.  A network client predicting its
// own player runs the same steps on its copy.
void SteerPlayer2(TGameform& g, world::Tplayer& p, const HeldKeys& keys, int turn);

// Both controller slots hold a controller.
bool TwoPads(const TGameform& g);
// Controller 2's trigger holds player 2's fire flag the way the left
// button does; releasing it clears only what it set.
void PadFire(TGameform& g, bool held);

}  // namespace game
