// Replay controls: the timer's share of a replay, its keys, jumps and the
// progress line.
#include "app/replay_controls.h"

#include <algorithm>
#include <utility>

#include "app/frame_loop.h"
#include "app/screens.h"
#include "game/gameform.h"
#include "game/world/demo.h"
#include "game/world/demo_length.h"
#include "platform/text_codec.h"

namespace app {

namespace {

using Mode = app::ReplayControlState::Mode;

constexpr int kKeySpace = 32, kKeyPageUp = 33, kKeyPageDown = 34, kKeyHome = 36, kKeyRight = 39;
constexpr int kKeyPlus = 187, kKeyMinus = 189, kKeyPadPlus = 107, kKeyPadMinus = 109;
constexpr int kQuartersPerFrame = 4;
// After a jump the progress line stays two seconds of timer events, so the
// player sees where he landed.
constexpr int kJumpLineTicks = 80;
constexpr int kFastest = static_cast<int>(std::size(app::kReplaySpeeds)) - 1;

constexpr const char* kSpeedNames[] = {"x1/4", "x1/2", "x1", "x2", "x4", "x8"};

// The progress line: a dimmed strip at the bottom with the time, the
// speed and a bar of how far the replay has got.
constexpr int kLineTop = 464;
constexpr int kBarTop = 478;
constexpr platform::ColorRef kLineText = platform::MakeColor(192, 199, 192);
constexpr platform::ColorRef kBarDone = platform::MakeColor(159, 207, 111);
constexpr platform::ColorRef kBarLeft = platform::MakeColor(64, 64, 64);

bool Running(const TGameform& g) {
  return g.Replaying && g.MatchActive && g.GameState == game::gsMatch;
}

bool LineVisible(const app::ReplayControlState& c) {
  return c.paused || c.speed != app::kReplayNormalSpeed || c.line_ticks > 0;
}

// A replay that has not run a frame has just been started (from the menu,
// a tool or a test): the controls start afresh and note what a restart
// needs.  Our own silent restart keeps what was noted.
void NoteReplayStart(TGameform& g) {
  app::ReplayControlState& c = ScreensOf(g).replay_controls;
  if (g.MatchFrames != 0 || g.demo.frames_read != 0) {
    c.start_noted = false;
    return;
  }
  if (c.start_noted || c.mode == Mode::kSilent) return;
  c.start_noted = true;
  c.paused = false;
  c.speed = app::kReplayNormalSpeed;
  c.quarters = 0;
  c.line_ticks = 0;
  const auto& list = g.menu.DemoList;
  const int index = g.menu.DemoIndex;
  c.demo_entry = index >= 0 && index < static_cast<int>(list.size()) ? list[index] : "";
  c.start_seed = g.rng.SeedValue();
  c.total_frames = std::max<int64_t>(world::DemoFramesOfFile(world::SelectedDemoPath(g)), 0);
  c.clean_frame = platform::Surface(0, 0);
}

void DrawProgressLine(TGameform& g) {
  const app::ReplayControlState& c = ScreensOf(g).replay_controls;
  const int width = g.surface.Width();
  g.surface.FillRectBlend({0, kLineTop, width, kBarTop}, 0, 170);
  const int64_t total = std::max<int64_t>(c.total_frames, 1);
  const int done = static_cast<int>(
      std::min<int64_t>(width, width * static_cast<int64_t>(g.MatchFrames) / total));
  g.surface.FillRect({0, kBarTop, width, g.surface.Height()}, platform::ToPixel16(kBarLeft));
  g.surface.FillRect({0, kBarTop, done, g.surface.Height()}, platform::ToPixel16(kBarDone));
  g.canvas.SetFont("courier new ", 7, kLineText, false);
  g.canvas.SetBrush(0, true);
  g.canvas.TextOut(6, kLineTop + 1, ReplayProgressText(g));
  g.canvas.Release();
}

// Nothing moved this timer event: the last frame again, under the line.
void ShowStill(TGameform& g) {
  app::ReplayControlState& c = ScreensOf(g).replay_controls;
  if (c.clean_frame.Width() != g.surface.Width() || c.clean_frame.Height() != g.surface.Height())
    return;  // no frame shown yet
  g.surface = c.clean_frame;
  if (LineVisible(c)) DrawProgressLine(g);
  FlipScreen(g);
}

// A jump: match frames until the target without drawing, sound or flip,
// from the replay's start again when it goes back.  The restart leaves no
// trace outside the world; the generator is put back where it stood when
// the replay began.
void JumpSilently(TGameform& g, int64_t target, bool from_start) {
  app::ReplayControlState& c = ScreensOf(g).replay_controls;
  platform::Surface screen(0, 0);  // every draw clips to nothing
  std::swap(g.surface, screen);
  platform::AudioDevice* device = g.snd.Device();
  g.snd.SetDevice(nullptr);
  c.mode = Mode::kSilent;
  if (from_start) {
    const uint8_t camera = g.settings.cameratype;  // the player's choice, not the start's
    world::StartReplay(g, {c.demo_entry, /*silent=*/true});
    g.settings.cameratype = camera;
    g.rng.Seed(c.start_seed);
  }
  while (Running(g) && static_cast<int64_t>(g.MatchFrames) < target) MatchFrame(g);
  c.mode = Mode::kShown;
  g.snd.SetDevice(device);
  std::swap(g.surface, screen);
}

void StepOneFrame(TGameform& g) {
  ScreensOf(g).replay_controls.mode = Mode::kShown;
  MatchFrame(g);
}

}  // namespace

const platform::Surface& ShownFrameWithoutLine(const TGameform& g) {
  return LineVisible(ScreensOf(g).replay_controls) ? ScreensOf(g).replay_controls.clean_frame
                                                   : g.surface;
}

int64_t ReplayTotalFrames(const TGameform& g) { return ScreensOf(g).replay_controls.total_frames; }

std::string ReplayProgressText(const TGameform& g) {
  const app::ReplayControlState& c = ScreensOf(g).replay_controls;
  std::string text = world::FramesAsClock(static_cast<int64_t>(g.MatchFrames)) + " / " +
                     world::FramesAsClock(c.total_frames) + "   " + kSpeedNames[c.speed];
  if (c.paused) text += platform::Cp1251("   пауза");
  return text;
}

void ReplayTimerTick(TGameform& g) {
  NoteReplayStart(g);
  app::ReplayControlState& c = ScreensOf(g).replay_controls;
  if (c.line_ticks > 0) --c.line_ticks;
  int frames = 0;
  if (!c.paused) {
    c.quarters += app::kReplaySpeeds[c.speed];
    frames = c.quarters / kQuartersPerFrame;
    c.quarters %= kQuartersPerFrame;
  }
  if (frames == 0) {
    ShowStill(g);
    return;
  }
  // Only the last frame of a fast timer event is shown; the others still
  // play their sounds.
  for (int i = 0; i < frames && g.GameState == game::gsMatch; ++i) {
    c.mode = i + 1 < frames ? Mode::kHidden : Mode::kShown;
    MatchFrame(g);
  }
  c.mode = Mode::kShown;
}

bool ShowReplayFrame(TGameform& g) {
  if (!g.Replaying) return true;
  app::ReplayControlState& c = ScreensOf(g).replay_controls;
  if (c.mode != Mode::kShown) return false;
  // The frame without the line is kept for the stills of a paused or slow
  // replay, which always show the line.  At normal speed the screen itself
  // stays clean until a key shows the line (KeepCleanFrame), so a replay
  // does not copy every frame it plays.
  if (LineVisible(c)) {
    c.clean_frame = g.surface;
    DrawProgressLine(g);
  }
  return true;
}

void SeekReplay(TGameform& g, int64_t frame) {
  NoteReplayStart(g);
  app::ReplayControlState& c = ScreensOf(g).replay_controls;
  const int64_t target = std::clamp<int64_t>(frame, 1, std::max<int64_t>(c.total_frames, 1));
  const int64_t now = static_cast<int64_t>(g.MatchFrames);
  if (target == now || !Running(g)) return;
  JumpSilently(g, target - 1, /*from_start=*/target < now);
  c.line_ticks = kJumpLineTicks;
  if (Running(g)) StepOneFrame(g);  // the frame landed on is drawn and shown
  c.quarters = 0;
}

// Before a key may show the line: the screen still holds the last frame
// shown without it.
void KeepCleanFrame(TGameform& g) {
  if (!LineVisible(ScreensOf(g).replay_controls))
    ScreensOf(g).replay_controls.clean_frame = g.surface;
}

bool HandleReplayKey(TGameform& g, int key) {
  if (!Running(g)) return false;
  NoteReplayStart(g);
  app::ReplayControlState& c = ScreensOf(g).replay_controls;
  const int64_t now = static_cast<int64_t>(g.MatchFrames);
  switch (key) {
    case kKeySpace:
      KeepCleanFrame(g);
      c.paused = !c.paused;
      c.quarters = 0;
      return true;
    case kKeyPlus:
    case kKeyPadPlus:
      KeepCleanFrame(g);
      c.speed = std::min(c.speed + 1, kFastest);
      return true;
    case kKeyMinus:
    case kKeyPadMinus:
      KeepCleanFrame(g);
      c.speed = std::max(c.speed - 1, 0);
      return true;
    case kKeyRight:
      if (!c.paused) return false;  // steering keys keep working otherwise
      StepOneFrame(g);
      return true;
    case kKeyPageDown:
      SeekReplay(g, now + app::kReplayJumpFrames);
      return true;
    case kKeyPageUp:
      SeekReplay(g, now - app::kReplayJumpFrames);
      return true;
    case kKeyHome:
      SeekReplay(g, 1);
      return true;
    default:
      return false;
  }
}

}  // namespace app
