#include "app/frame_loop.h"

#include <string>

#include "app/console_page.h"
#include "app/match_screen.h"
#include "app/menus.h"
#include "app/notices.h"
#include "app/pause.h"
#include "app/replay_controls.h"
#include "app/shared_view.h"
#include "game/frame_rate.h"
#include "game/gameform.h"
#include "game/match_frame.h"
#include "net/net.h"
#include "platform/text_codec.h"

namespace app {

namespace {

constexpr uint16_t kMenuStates =
    game::gsMainMenu | game::gsNewGame | game::gsReplayMenu | game::gsStatistics | game::gsOptions |
    game::gsKeys | game::gsPlayer1Setup | game::gsPlayer2Setup | game::gsCredits | game::gsNetwork;

bool IsSingleState(uint16_t state) { return state != 0 && (state & (state - 1)) == 0; }

void CountFrameRate(TGameform& g) {
  uint64_t now = g.backend.NowMs();
  ++g.frames_in_window;
  if (g.window_start_ms == 0 || now < g.window_start_ms) {
    g.window_start_ms = now;
    g.frames_in_window = 0;
    return;
  }
  uint64_t elapsed = now - g.window_start_ms;
  if (elapsed >= 1000) {
    g.FrameRate = static_cast<int>((g.frames_in_window * 1000 + elapsed / 2) / elapsed);
    g.frames_in_window = 0;
    g.window_start_ms = now;
  }
}

std::string Decimal(uint64_t v) { return std::to_string(v); }

std::string CaptionText(TGameform& g, bool with_clock) {
  // Converted once: the caption is made every frame.
  static const std::string title = platform::Cp1251("Клацбой");
  static const std::string time = platform::Cp1251("   время: ");
  std::string caption = title;
  if (with_clock)
    caption += time + Decimal(g.MatchFrames / game::kFramesPerMinute) + ": " +
               Decimal((g.MatchFrames % game::kFramesPerMinute) / game::kFramesPerSecond);
  if (g.settings.showfps == 1) caption += "   (fps:" + std::to_string(g.FrameRate) + ")";
  return caption;
}

}  // namespace

void FlipScreen(TGameform& g) {
  g.canvas.Release();
  DrawNotice(g);
  g.backend.Present(g.surface);
  SetCaption(g);
}

void SetCaption(TGameform& g) {
  g.backend.SetCaption(CaptionText(g, g.GameState == game::gsMatch));
}

namespace {

// The window's draws at their places in the match frame.
class WindowScreen final : public game::MatchScreen {
 public:
  void UpdateCamera(TGameform& g) override { app::UpdateCamera(g); }
  void DrawDeathAnimations(TGameform& g) override { app::DrawDeathAnimations(g); }
  void DrawRailTrails(TGameform& g) override { app::DrawRailTrails(g); }
  void DrawEffects(TGameform& g) override {
    app::DrawEffects(g);
    EndSharedView(g);
    DrawSplitNames(g);
  }
  void DrawHud(TGameform& g) override { app::DrawHud(g); }
  void DrawTexts(TGameform& g) override {
    DrawFullScreenTexts(g);
    DrawMatchClock(g);
    g.canvas.Release();
    DrawNotice(g);
  }
  void Present(TGameform& g) override {
    if (!ShowReplayFrame(g)) return;  // a replay's jumps and fast play skip frames
    g.backend.Present(g.surface);
    // 18: the clock even when a limit has just ended the match, since this
    // frame is still a match frame (GameState already says statistics).
    g.backend.SetCaption(CaptionText(g, true));
  }
};

}  // namespace

void MatchFrame(TGameform& g) {
  WindowScreen screen;
  game::RunMatchFrame(g, screen);
}

void TimeTimer(TGameform& g) {
  CountFrameRate(g);
  net::BeforeFrame(g);
  const uint16_t state = g.GameState;
  // Player 2's mouse belongs to the live match (on a network client, the
  // streamed one) in a window that has the focus: elsewhere, and while a
  // network match runs in the background, the pointer is free and its
  // travel is dropped, so none of it is kept for later.
  const bool live = state == game::gsMatch && g.MatchActive &&
                    (!g.Replaying || net::IsStreamReplay(g)) && !MatchPaused(g) &&
                    g.backend.Active();
  g.backend.CaptureMouse(live);
  if (!live) g.backend.TakeMouseOffsetX();
  if (!IsSingleState(state)) {
    net::AfterFrame(g);
    return;  // draws nothing, does not flip
  }
  if (state == game::gsMatch && net::IsStreamReplay(g)) {
    // A streamed match runs as its frames arrive; it cannot be paused or
    // sped up like a demo file.
    const int frames = net::FramesToPlay(g);
    TrackStreamStall(g, frames);
    for (int n = frames; n > 0 && g.GameState == game::gsMatch; --n) MatchFrame(g);
  } else if (state == game::gsMatch) {
    if (g.Replaying)
      ReplayTimerTick(g);  // pause and speed
    else if (!DrawPausedMatch(g))
      MatchFrame(g);
  } else if (state == game::gsConsole) {
    app::DrawConsole(g);
  } else if (state & kMenuStates) {
    DrawMenuScreen(g);
  }
  net::AfterFrame(g);
}

void FormKeyDown(TGameform& g, int key, int shift) {
  HandleGlobalKey(g, key);
  switch (g.GameState) {
    case game::gsMatch:
      if (HandlePauseKey(g, key)) break;
      if (net::IsStreamReplay(g) || !HandleReplayKey(g, key)) HandleMatchKey(g, key);
      break;
    case game::gsConsole:
      app::HandleConsoleKey(g, key, shift);
      break;
    default:
      HandleMenuKey(g, key, shift);
      break;
  }
}

}  // namespace app
