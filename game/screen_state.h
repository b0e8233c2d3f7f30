// What couch play keeps between frames for the controls: controller 2's
// fire.  The game object owns it; the controls step reads and changes it.
// The screens' own state (replay controls, pause, notices, the shared view)
// is app's (app/screens.h).
#pragma once

namespace game {

// --- controllers ---

struct PadPlayState {
  bool fire_from_pad = false;  // controller 2 holds player 2's fire flag
};

}  // namespace game
