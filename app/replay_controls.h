// Replay controls: pause, speed, single steps and jumps while a demo
// replays; a live match never sees them.
//
// The timer handler gives every timer event of a running replay to
// ReplayTimerTick, which runs as many match frames as the speed asks for
// (none while paused).  The key handler offers each key of the match
// screen to HandleReplayKey first.  MatchFrame asks ShowReplayFrame before
// it flips, so that frames run only to get somewhere (a jump, or the
// frames a fast replay skips) are never shown.
//
// A jump back starts the replay again and runs it to the target without
// drawing or sound.  The replay start's random generator state is kept
// and put back, so the frames run again are the frames already shown: a
// jump never changes what the replay shows at a given frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/surface.h"

namespace game {
class TGameform;
}

namespace app {

using game::TGameform;

// The timer event while GameState is gsMatch and a replay runs.
void ReplayTimerTick(TGameform& g);
// A key-down in gsMatch; true when a replay took it as one of its keys.
bool HandleReplayKey(TGameform& g, int key);
// Called by MatchFrame before the flip: false when the frame is not to be
// shown.  A shown replay frame is kept and gets the progress line.
bool ShowReplayFrame(TGameform& g);
// Runs the replay to the given frame (at least 1, at most the file's
// frames) and shows that frame.  Back means a silent restart.
void SeekReplay(TGameform& g, int64_t frame);
// The frame last shown, without the progress line drawn over it.
const platform::Surface& ShownFrameWithoutLine(const TGameform& g);
// Frames of the running replay's file.
int64_t ReplayTotalFrames(const TGameform& g);
// The progress line's text: "m:ss / m:ss   x1/4   пауза" (Windows-1251).
std::string ReplayProgressText(const TGameform& g);

}  // namespace app
