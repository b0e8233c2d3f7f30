// One step of the game's loop, the same for every driver: the desktop
// window (RunEventLoop), the web page (its animation frame), the headless
// runner (RunScript) and the fuzzers' game all call LoopStep.  A step takes
// the back end's pending events through DispatchEvent, oldest first, then
// runs the frame timer (TimeTimer) as often as the driver's FramePace says
// is due.  Nothing else hands platform events to the game, so a test that
// drives the headless back end drives the game a player drives.
//
// A window without the focus runs no frames, which pauses a match on one
// screen; network play (host, player or spectator) goes on in the
// background, frames and network alike, since the others cannot wait.
#pragma once

#include <cstdint>
#include <functional>

namespace game {
class TGameform;
}
namespace platform {
struct Event;
}

namespace app {

using game::TGameform;

// When a driver's frame timer is due.
class FramePace {
 public:
  enum class Kind {
    // A window: one frame once the interval has passed since the last,
    // counted from now (a late step still advances the game by exactly one
    // frame); none while the window is inactive and frames wait for it.
    kWindow,
    // A web page: up to two frames to catch up, counted from the last tick
    // so that 60 animation frames a second give the game its 40; a page far
    // behind (a hidden tab) starts counting afresh.
    kPage,
    // The runner: every step is one timer frame (its driver moves the clock
    // by a frame); none while frames wait for the focus, as in a window.
    kEveryStep,
  };
  FramePace(Kind kind, uint64_t now_ms) : kind_(kind), last_frame_ms_(now_ms) {}
  // How many frames are due now; counts them as run.  running: frames run
  // now (FramesRun), else a window or runner has none due.
  int Due(uint64_t now_ms, uint64_t interval_ms, bool running);
  // When a window with nothing due should wake up again.
  uint64_t WakeMs(uint64_t now_ms, uint64_t interval_ms, bool running) const;

 private:
  Kind kind_;
  uint64_t last_frame_ms_;
};

// Called around each timer frame of a step (the page times its frames and
// saves what changed; the runner looks at the game).
struct StepHooks {
  std::function<void()> before_frame;
  std::function<void()> after_frame;
};

// Whether the frame timer runs now: while the window has the focus, and
// always in network play.
bool FramesRun(const TGameform& g);

// One event to its handler: keys, mouse buttons, controllers, the close.
void DispatchEvent(TGameform& g, const platform::Event& event);
// Every pending event of the back end to DispatchEvent, until none is left
// or the game is asked to quit.  The first half of LoopStep; the runner
// calls it alone before a verb of its own, so that the verb comes after
// the input lines before it.
void DispatchPendingEvents(TGameform& g);
// The pending events, then the frames due; none once the game is asked to
// quit.  Returns the number of frames run.
int LoopStep(TGameform& g, FramePace& pace, const StepHooks& hooks = StepHooks());

}  // namespace app
