// One player's controls for one match frame: the only shape they take on
// their way into the simulation.  The keys, the mouse and the controllers
// (game/controls.cpp), the network (net/command_wire.h: the host reads
// player 2's from the link, a client sends its own and predicts by it)
// and headless drivers all fill one; the match frame's controls and
// firing steps (game/match_frame.cpp) are the only readers.
#pragma once

namespace game {

struct PlayerCommand {
  // Held this frame.
  bool forward = false, back = false, turn_left = false, turn_right = false;
  bool step_left = false, step_right = false;
  // Degrees to turn by this frame (player 2: the mouse's travel, or the
  // client's on the host); player 1 turns by its held keys instead.
  int turn = 0;
  bool fire = false;
  // Weapon changes pressed since the last frame that are applied by the
  // controls step (the network's; local presses change the weapon at once).
  int weapon_presses = 0;

  bool operator==(const PlayerCommand& o) const {
    return forward == o.forward && back == o.back && turn_left == o.turn_left &&
           turn_right == o.turn_right && step_left == o.step_left && step_right == o.step_right &&
           turn == o.turn && fire == o.fire && weapon_presses == o.weapon_presses;
  }
  bool operator!=(const PlayerCommand& o) const { return !(*this == o); }
};

// The mouse-turn rule: the degrees `travel` pixels of horizontal mouse
// travel turn a player at msensitivity `sensitivity` (1..15, the larger
// the faster).  The live game and a network client both turn by it.
inline int MouseTurn(int sensitivity, int travel) {
  int divisor = 16 - sensitivity;
  if (divisor < 1) divisor = 1;  // the console keeps msensitivity within 1..15
  return travel / divisor;
}

}  // namespace game
