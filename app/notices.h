// On-screen notices: one line at the bottom of the screen for three
// seconds, telling the player what an action did or why it failed.
//
// Anything may set the notice (TGameform::Report also logs it to the
// console); every drawn frame of every screen draws it just before the
// flip and counts it down, so it stays 120 frames whatever the screen.
#pragma once

#include <string>

namespace game {
class TGameform;
}

namespace app {

using game::TGameform;

// Draws the notice over the back surface, if one is showing, and counts
// the frame.
void DrawNotice(TGameform& g);

}  // namespace app
