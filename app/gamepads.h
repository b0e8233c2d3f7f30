// Two game controllers: controller 1 drives player 1, controller 2 player 2,
// each fully (walk and side-step, turn, fire, next weapon, the menu).
//
// The controllers reach the game only through the back end's Pad() and its
// Pad* events.  With a single controller the joystick input states stay as
// they always were, and only the screens outside the match read its
// buttons; with two, every screen does and each pad steers its player.
#pragma once

#include "platform/backend.h"

namespace app {

class TGameform;

struct PadPlayState {
  bool fire_from_pad = false;  // controller 2 holds player 2's fire flag
};

// Both slots hold a controller.
bool TwoPads(const TGameform& g);
// UpdateInput, after the keys: the two pads' held controls into the input
// states, and controller 2's fire into MouseFire.
void AddPadStates(TGameform& g);
// Player 2's right stick as horizontal mouse travel of this frame, so
// msensitivity sets its rate as it does the mouse's.
int TakePadTurn(TGameform& g);
// A controller plugged, unplugged or a button pressed.
void HandlePadEvent(TGameform& g, const platform::Event& event);

}  // namespace app
