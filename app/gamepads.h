// Two game controllers: controller 1 drives player 1, controller 2 player 2,
// each fully (walk and side-step, turn, fire, next weapon, the menu).
//
// The controllers reach the game only through the back end's Pad() and its
// Pad* events.  With a single controller the joystick input states stay as
// they always were, and only the screens outside the match read its
// buttons; with two, every screen does and each pad steers its player.
#pragma once

#include "platform/backend.h"

namespace game {
class TGameform;
}

namespace app {

using game::TGameform;

// A controller plugged, unplugged or a button pressed.
void HandlePadEvent(TGameform& g, const platform::Event& event);

}  // namespace app
