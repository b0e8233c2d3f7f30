#include "app/loop_step.h"

#include <algorithm>

#include "app/frame_loop.h"
#include "app/gamepads.h"
#include "app/pause.h"
#include "game/gameform.h"
#include "game/world/player.h"
#include "net/net.h"
#include "platform/backend.h"

namespace app {

namespace {

// A late animation frame may run the timer once more to catch up; one
// further behind starts counting afresh.
constexpr int kMostPageFramesPerStep = 2;
constexpr uint64_t kFarBehindMs = 250;

}  // namespace

int FramePace::Due(uint64_t now, uint64_t interval, bool running) {
  switch (kind_) {
    case Kind::kWindow:
      if (!running || now - last_frame_ms_ < interval) return 0;
      last_frame_ms_ = now;
      return 1;
    case Kind::kPage: {
      if (now - last_frame_ms_ > kFarBehindMs) last_frame_ms_ = now - interval;
      int frames = 0;
      for (; frames < kMostPageFramesPerStep && now - last_frame_ms_ >= interval; ++frames)
        last_frame_ms_ = interval > 0 ? last_frame_ms_ + interval : now;
      return frames;
    }
    case Kind::kEveryStep:
      last_frame_ms_ = now;
      return running ? 1 : 0;
  }
  return 0;
}

uint64_t FramePace::WakeMs(uint64_t now, uint64_t interval, bool running) const {
  return running ? last_frame_ms_ + interval : now + 50;
}

bool FramesRun(const TGameform& g) {
  // A host in the background still owes its clients their frames, and a
  // client its host the controls that keep it from being dropped as silent.
  return g.backend.Active() || net::IsHost(g) || net::IsClient(g);
}

// Key and mouse events go to their handlers; a window close asks to quit.
// A mouse press waits while the match is paused, as keys of the match do.
void DispatchEvent(TGameform& g, const platform::Event& event) {
  using Type = platform::Event::Type;
  switch (event.type) {
    case Type::KeyDown:
      FormKeyDown(g, event.key, event.shift);
      break;
    case Type::MouseDown:
      if (!MatchPaused(g) && !net::TakeMouseButton(g, event.button, true))
        world::ScrMouseDown(g, event.button);
      break;
    case Type::MouseUp:
      if (!net::TakeMouseButton(g, event.button, false)) world::ScrMouseUp(g, event.button);
      break;
    case Type::Close:
      g.RequestQuit();
      break;
    case Type::KeyUp:
      break;
    case Type::PadDown:
    case Type::PadAdded:
    case Type::PadRemoved:
      HandlePadEvent(g, event);
      break;
  }
}

void DispatchPendingEvents(TGameform& g) {
  platform::Event event;
  while (!g.quit_requested && g.backend.PollEvent(&event)) DispatchEvent(g, event);
}

int LoopStep(TGameform& g, FramePace& pace, const StepHooks& hooks) {
  DispatchPendingEvents(g);
  if (g.quit_requested) return 0;
  const uint64_t interval = static_cast<uint64_t>(std::max(g.settings.maxfps, 0));
  const int due = pace.Due(g.backend.NowMs(), interval, FramesRun(g));
  int frames = 0;
  while (frames < due && !g.quit_requested) {
    if (hooks.before_frame) hooks.before_frame();
    TimeTimer(g);
    ++frames;
    if (hooks.after_frame) hooks.after_frame();
  }
  return frames;
}

}  // namespace app
