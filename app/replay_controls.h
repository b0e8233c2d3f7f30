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

namespace app {

class TGameform;

// Speeds in quarters of real time: 1/4, 1/2, 1, 2, 4, 8.
constexpr int kReplaySpeeds[] = {1, 2, 4, 8, 16, 32};
constexpr int kReplayNormalSpeed = 2;   // index of real time
constexpr int kReplayJumpFrames = 400;  // 10 seconds

struct ReplayControlState {
  bool paused = false;
  int speed = kReplayNormalSpeed;  // index into kReplaySpeeds
  int quarters = 0;                // of a frame, owed by the timer
  // How a frame is run: shown, run but not shown (fast replay), or run
  // without drawing, sound or flip (a jump).
  enum class Mode { kShown, kHidden, kSilent } mode = Mode::kShown;
  // Taken when a replay starts: what a restart needs to run it again.
  bool start_noted = false;  // taken, and no frame has run since
  std::string demo_entry;    // DemoList entry of the running replay
  uint32_t start_seed = 0;   // random generator state at its start
  int64_t total_frames = 0;  // frames in the file
  // The last shown frame without the progress line, redrawn under the
  // line while nothing moves.
  platform::Surface clean_frame{0, 0};
};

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
// Frames of the running replay's file.
int64_t ReplayTotalFrames(const TGameform& g);
// The progress line's text: "m:ss / m:ss   x1/4   пауза" (Windows-1251).
std::string ReplayProgressText(const TGameform& g);

}  // namespace app
