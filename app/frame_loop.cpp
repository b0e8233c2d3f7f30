#include "app/frame_loop.h"

#include <string>

#include "app/console_page.h"
#include "app/match_screen.h"
#include "app/menus.h"
#include "app/notices.h"
#include "app/pause.h"
#include "app/replay_controls.h"
#include "app/shared_view.h"
#include "game/bot/bot.h"
#include "game/combat/frame_steps.h"
#include "game/combat/weapons.h"
#include "game/controls.h"
#include "game/frame_rate.h"
#include "game/gameform.h"
#include "game/world/demo.h"
#include "game/world/player.h"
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

// Step 4: every countdown of the frame, in order.
void CountDown(TGameform& g) {
  if (world::Tmap* map = g.world.map.get()) {
    for (auto& column : map->Items)
      for (world::ItemCell& cell : column)
        if (cell.RespawnTimer != 0) --cell.RespawnTimer;
  }
  for (int n = 1; n <= 2; ++n)
    if (world::Tplayer* p = g.world.Player(n); p && p->FireDelay > 0) --p->FireDelay;
  for (int n = 1; n <= 2; ++n)
    if (world::Tplayer* p = g.world.Player(n); p && p->QuadTimer > 0) --p->QuadTimer;
  combat::CountDownCombat(g);
  for (int n = 1; n <= 2; ++n)
    if (world::Tplayer* p = g.world.Player(n); p && p->PainDelay > 0) --p->PainDelay;
}

// Step 5, live: the bot or the keys for player 1, keys and mouse for 2.
void LiveControls(TGameform& g) {
  game::UpdateInput(g);
  net::ApplyRemoteControls(g);  // a network player 2 replaces the local one
  world::Tplayer* p1 = g.world.Player(1);
  if (g.settings.p1bot == 1 || (p1 && p1->Alive == 0)) bot::BotStep(g);
  game::ApplyControls(g);
}

// Step 12, live: the human fire requests, then the health and armour of
// the demo records (a corpse whose fall has begun records 100).
void LiveFiring(TGameform& g) {
  world::Tplayer* p1 = g.world.Player(1);
  world::Tplayer* p2 = g.world.Player(2);
  if (g.settings.p1bot == 0 && g.InputStates[game::kP1Fire] && p1 && p1->FireDelay == 0)
    combat::FirePlayer1(g);
  if (g.MouseFire == 1 && p2 && p2->FireDelay == 0) combat::FirePlayer2(g);
  for (int n = 1; n <= 2; ++n) {
    world::Tplayer* p = g.world.Player(n);
    if (!p) continue;
    world::DemoRecord& record = g.demo.records[n];
    record.health = (p->Alive == 0 && p->AnimCounter > 5) ? 100 : p->Health;
    record.armor = static_cast<uint8_t>(p->Armor & 0xFF);
  }
}

// Step 13: the update may replace a player; the old object stays alive
// until both updates are done.
void UpdatePlayers(TGameform& g) {
  for (int n = 1; n <= 2; ++n)
    if (world::Tplayer* p = g.world.Player(n)) p->Update(g);
  g.world.retired.clear();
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

// The recording stops (and its file is closed) while the match is still
// active, then the statistics screen takes over.
void EndMatch(TGameform& g) {
  if (!g.demo.RecordingName.empty()) world::StopRecording(g);
  g.demo.RecordingName.clear();
  g.menu.RecordDemoName.clear();
  g.MatchActive = 0;
  g.GameState = game::gsStatistics;
}

bool FragLimitReached(TGameform& g) {
  const int32_t limit = net::FragLimit(g);
  if (limit > 0 && (g.world.Frags1 >= limit || g.world.Frags2 >= limit)) {
    EndMatch(g);
    return true;
  }
  return false;
}

bool TimeLimitReached(TGameform& g) {
  const int32_t limit = net::TimeLimit(g);
  if (limit > 0 && g.MatchFrames >= static_cast<uint64_t>(limit) * game::kFramesPerMinute) {
    EndMatch(g);
    return true;
  }
  return false;
}

void MatchFrame(TGameform& g) {
  if (!g.world.map || !g.world.Player(1) || !g.world.Player(2)) return;
  if (g.Replaying) {  // 1
    if (net::IsStreamReplay(g))
      net::ReadStreamFrame(g);
    else
      world::ReadDemoFrame(g);
  }

  ++g.MatchFrames;  // 2
  for (int n = 1; n <= 2; ++n) ++g.world.spawn_effect[n].counter;

  FragLimitReached(g);  // 3
  TimeLimitReached(g);

  CountDown(g);  // 4

  if (g.Replaying) {  // 5
    world::ApplyReplayControls(g);
    net::PredictOwnPlayer(g);
  } else {
    LiveControls(g);
  }

  UpdateCamera(g);               // 6
  g.world.map->Draw(g);          // 7
  combat::UpdateGibs(g);         // 8
  DrawDeathAnimations(g);        // 9
  combat::UpdateProjectiles(g);  // 10
  g.canvas.Release();            // 11
  DrawRailTrails(g);
  g.canvas.Release();

  if (g.Replaying)  // 12
    world::ApplyReplayFiring(g);
  else
    LiveFiring(g);

  UpdatePlayers(g);  // 13
  DrawEffects(g);    // 14
  EndSharedView(g);
  DrawSplitNames(g);
  if (g.settings.gameinfo == 1) DrawHud(g);                      // 15
  if (!g.demo.RecordingName.empty() || net::StreamsFrames(g)) {  // 16
    uint8_t frame[world::kDemoFrameSize];
    world::BuildDemoFrame(g, frame);
    world::AppendDemoFrame(g, frame);
    net::StreamFrame(g, frame);
  }

  DrawFullScreenTexts(g);  // 17
  g.canvas.Release();
  DrawNotice(g);
  if (ShowReplayFrame(g)) {  // a replay's jumps and fast play skip frames
    g.backend.Present(g.surface);
    // 18: the clock even when a limit has just ended the match, since this
    // frame is still a match frame (GameState already says statistics).
    g.backend.SetCaption(CaptionText(g, true));
  }

  for (int n = 1; n <= 2; ++n)  // 19
    if (world::Tplayer* p = g.world.Player(n); p && p->Armor < 0) p->Armor = 0;
}

void TimeTimer(TGameform& g) {
  CountFrameRate(g);
  net::BeforeFrame(g);
  const uint16_t state = g.GameState;
  // Player 2's mouse belongs to the live match (on a network client, the
  // streamed one): elsewhere the pointer is free and its travel is dropped,
  // so none of it is kept for later.
  const bool live = state == game::gsMatch && g.MatchActive &&
                    (!g.Replaying || net::IsStreamReplay(g)) && !MatchPaused(g);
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
