// Pause: the Pause key stops a live match in place and starts it again.
//
// While paused the match frame does not run, so neither the clock, the
// world nor a recording moves; the timer shows the last match frame
// darkened, with "пауза" in the middle.  Leaving the match screen (Esc, ~,
// F1) ends the pause, since every other screen holds the match anyway.
#pragma once

#include "platform/surface.h"

namespace app {

class TGameform;

struct PauseState {
  bool paused = false;
  platform::Surface frozen{0, 0};  // the match frame shown when the pause began
};

// A key in gsMatch, before the match keys.  True when the key was taken:
// the Pause key itself, and while paused every key that does not leave the
// match screen.
bool HandlePauseKey(TGameform& g, int key);
// The timer event in gsMatch: draws the paused screen and returns true
// while paused; false when the match frame should run.
bool DrawPausedMatch(TGameform& g);
// Mouse buttons act on the match only while it runs.
bool MatchPaused(const TGameform& g);

}  // namespace app
