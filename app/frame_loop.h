// The frame handler and the key handler: what one timer event and one
// key-down do in each game state.
#pragma once

namespace game {
class TGameform;
}

namespace app {

using game::TGameform;

// timeTimer: one frame of the current state.
void TimeTimer(TGameform& g);
// One match frame drawn in the window: game::RunMatchFrame with the
// window's draws.
void MatchFrame(TGameform& g);
// FormKeyDown: keys of every state, then those of the current state.
void FormKeyDown(TGameform& g, int key, int shift);
// The window caption after a flip.
void SetCaption(TGameform& g);
// FlipScreen: show the back surface (then set the caption).
void FlipScreen(TGameform& g);

}  // namespace app
