// Pause: the Pause key stops a live match in place and starts it again.
//
// While paused the match frame does not run, so neither the clock, the
// world nor a recording moves; the timer shows the last match frame
// darkened, with "пауза" in the middle.  Leaving the match screen (Esc, ~,
// F1) ends the pause, since every other screen holds the match anyway.
//
// A network client cannot pause its streamed match, but the host can, and
// frames stop when the link stalls: after half a second without one the
// client shows its last frame the same way, with "ожидание хоста".
#pragma once

#include <cstdint>

#include "platform/surface.h"

namespace game {
class TGameform;
}

namespace app {

using game::TGameform;

// A key in gsMatch, before the match keys.  True when the key was taken:
// the Pause key itself, and while paused every key that does not leave the
// match screen.
bool HandlePauseKey(TGameform& g, int key);
// The timer event in gsMatch: draws the paused screen and returns true
// while paused; false when the match frame should run.
bool DrawPausedMatch(TGameform& g);
// A timer event of a client's streamed match, with the frames it is about
// to play: after half a second of events without one, the last frame is
// shown waiting.
void TrackStreamStall(TGameform& g, int frames_to_play);
// Mouse buttons act on the match only while it runs.
bool MatchPaused(const TGameform& g);

}  // namespace app
