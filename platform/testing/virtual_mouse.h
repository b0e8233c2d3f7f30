// Mouse motion as a real mouse makes it, put on SDL's event queue so that
// tests can move player 2's mouse without hardware.  The SDL back end must
// exist (SDL is initialised); it reads the motion the next time it polls
// or takes the travel.
#pragma once

namespace platform {

// One motion event of xrel desktop pixels to the right (left if negative).
// False when SDL refused the event.
bool PushMouseMotion(int xrel);

}  // namespace platform
