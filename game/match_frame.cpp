// The match frame's step order.
#include "game/match_frame.h"

#include "game/bot/bot.h"
#include "game/combat/frame_steps.h"
#include "game/combat/weapons.h"
#include "game/frame_rate.h"
#include "game/gameform.h"
#include "game/world/demo.h"
#include "game/world/player.h"

namespace game {

namespace {

// Step 4: every countdown of the frame, in order.
void CountDown(TGameform& g) {
  if (world::Tmap* map = g.world.map.get()) {
    for (auto& column : map->Items)
      for (world::ItemCell& cell : column)
        if (cell.RespawnTimer != 0) --cell.RespawnTimer;
  }
  // The delays drop here, before the firing of step 12, which needs exactly 0. A delay of 10 left
  // by one frame's step 12 lets the next shot out ten frames later, 250 ms at 25 ms a frame.
  for (int n = 1; n <= 2; ++n)
    if (world::Tplayer* p = g.world.Player(n); p && p->FireDelay > 0) --p->FireDelay;
  for (int n = 1; n <= 2; ++n)
    if (world::Tplayer* p = g.world.Player(n); p && p->QuadTimer > 0) --p->QuadTimer;
  combat::CountDownCombat(g);
  for (int n = 1; n <= 2; ++n)
    if (world::Tplayer* p = g.world.Player(n); p && p->PainDelay > 0) --p->PainDelay;
}

// Step 5, live: this frame's commands (the devices', a host's player 2
// from the link, or the fed ones), their weapon presses, the bot for
// player 1, then the steering.
FrameCommands LiveControls(TGameform& g, const FrameCommands* fed) {
  FrameCommands commands;
  // Fed commands skip the devices and the link altogether, so the input states keep their old
  // values.
  if (fed) {
    commands = *fed;
  } else {
    UpdateInput(g);
    commands = LocalCommands(g);
    // A network player 2 replaces the local one.
    if (g.hooks.remote_command) g.hooks.remote_command(g, &commands.player[2]);
  }
  // Presses are applied before the steering and well before step 12, so a command holding both a
  // press and fire changes the weapon first.
  for (int i = 0; i < commands.player[1].weapon_presses; ++i) combat::NextWeapon1(g);
  for (int i = 0; i < commands.player[2].weapon_presses; ++i) combat::NextWeapon2(g);
  world::Tplayer* p1 = g.world.Player(1);
  // The bot step also runs for a dead player 1 when the bot is off.
  if (g.settings.p1bot == 1 || (p1 && p1->Alive == 0)) bot::BotStep(g);
  ApplyCommands(g, commands);
  return commands;
}

// Step 12, live: the commands' fire, then the health and armour of the
// demo records (a corpse whose fall has begun records 100).
void LiveFiring(TGameform& g, const FrameCommands& commands) {
  world::Tplayer* p1 = g.world.Player(1);
  world::Tplayer* p2 = g.world.Player(2);
  // With the bot on, player 1's fire command is ignored here; player 2 has no such test.
  if (g.settings.p1bot == 0 && commands.player[1].fire && p1 && p1->FireDelay == 0)
    combat::FirePlayer1(g);
  if (commands.player[2].fire && p2 && p2->FireDelay == 0) combat::FirePlayer2(g);
  for (int n = 1; n <= 2; ++n) {
    world::Tplayer* p = g.world.Player(n);
    if (!p) continue;
    world::DemoRecord& record = g.demo.records[n];
    // With AnimCounter at 6 a corpse records 100; at 5 it still records its own health.
    record.health = (p->Alive == 0 && p->AnimCounter > 5) ? 100 : p->Health;
    record.armor = static_cast<uint8_t>(p->Armor & 0xFF);
  }
}

// Step 13: the update may replace a player; the old object stays alive
// until both updates are done.
void UpdatePlayers(TGameform& g) {
  // Each player is fetched anew by number, and objects replaced during either update wait in
  // `retired`. Once the list is cleared, pointers to them dangle.
  for (int n = 1; n <= 2; ++n)
    if (world::Tplayer* p = g.world.Player(n)) p->Update(g);
  g.world.retired.clear();
}

// A streamed match shows the host's limits while it lasts.
bool HostLimitsHold(const TGameform& g) {
  // MatchSerial counts starts, so limits left set by an earlier streamed match do not reach a demo
  // replayed after it.
  return g.host_limits.set && g.Replaying && g.MatchSerial == g.host_limits.serial;
}

}  // namespace

int32_t FragLimit(const TGameform& g) {
  return HostLimitsHold(g) ? g.host_limits.frags : g.settings.fraglimit;
}

int32_t TimeLimit(const TGameform& g) {
  return HostLimitsHold(g) ? g.host_limits.minutes : g.settings.timelimit;
}

// A limit reached in step 3 does not cut the frame short: steps 4 to 19 still run. RecordingName
// is empty by then, so step 16 builds a frame only for streaming.
void EndMatch(TGameform& g) {
  if (!g.demo.RecordingName.empty()) world::StopRecording(g);
  g.demo.RecordingName.clear();
  g.menu.RecordDemoName.clear();
  g.MatchActive = 0;
  g.GameState = gsStatistics;
}

bool FragLimitReached(TGameform& g) {
  // A limit of 0 or less means none. Either player reaching it is enough.
  const int32_t limit = FragLimit(g);
  if (limit > 0 && (g.world.Frags1 >= limit || g.world.Frags2 >= limit)) {
    EndMatch(g);
    return true;
  }
  return false;
}

bool TimeLimitReached(TGameform& g) {
  const int32_t limit = TimeLimit(g);
  // Ten minutes are 10 * 2400 = 24000 frames. The cast widens the product to 64 bits, so a large
  // limit cannot overflow an int.
  if (limit > 0 && g.MatchFrames >= static_cast<uint64_t>(limit) * kFramesPerMinute) {
    EndMatch(g);
    return true;
  }
  return false;
}

void RunMatchFrame(TGameform& g, MatchScreen& screen, const FrameCommands* fed) {
  if (!g.world.map || !g.world.Player(1) || !g.world.Player(2)) return;
  if (g.Replaying) {  // 1
    // A missing hook or a false answer falls back to the demo file, so one source at most supplies
    // the frame.
    const bool streamed = g.hooks.read_streamed_frame && g.hooks.read_streamed_frame(g);
    if (!streamed) world::ReadDemoFrame(g);
  }

  ++g.MatchFrames;  // 2
  for (int n = 1; n <= 2; ++n) ++g.world.spawn_effect[n].counter;

  // The frags tested are those left by the previous frame, since this frame's firing comes later;
  // MatchFrames already counts this one.
  FragLimitReached(g);  // 3
  TimeLimitReached(g);

  CountDown(g);  // 4

  // Filled in a live frame only; a replay leaves it at its defaults and fires by its own records
  // in step 12.
  FrameCommands commands;
  if (g.Replaying) {  // 5
    world::ApplyReplayControls(g);
    if (g.hooks.predict_own_player) g.hooks.predict_own_player(g);
  } else {
    commands = LiveControls(g, fed);
  }

  screen.UpdateCamera(g);         // 6
  g.world.map->Draw(g);           // 7
  combat::UpdateGibs(g);          // 8
  screen.DrawDeathAnimations(g);  // 9
  combat::UpdateProjectiles(g);   // 10
  g.canvas.Release();             // 11
  screen.DrawRailTrails(g);
  g.canvas.Release();

  if (g.Replaying)  // 12
    world::ApplyReplayFiring(g);
  else
    LiveFiring(g, commands);

  UpdatePlayers(g);                                 // 13
  screen.DrawEffects(g);                            // 14
  if (g.settings.gameinfo == 1) screen.DrawHud(g);  // 15
  const bool streams = g.hooks.streams_frames && g.hooks.streams_frames(g);
  if (!g.demo.RecordingName.empty() || streams) {  // 16
    // The buffer lives on the stack until this block ends, so whoever needs the frame later must
    // copy it.
    uint8_t frame[world::kDemoFrameSize];
    world::BuildDemoFrame(g, frame);
    world::AppendDemoFrame(g, frame);
    if (g.hooks.stream_frame) g.hooks.stream_frame(g, frame);
  }

  screen.DrawTexts(g);  // 17
  screen.Present(g);    // 18

  // Armour may be negative during the frame; it is raised to 0 last, after the update and the
  // built frame have used it.
  for (int n = 1; n <= 2; ++n)  // 19
    if (world::Tplayer* p = g.world.Player(n); p && p->Armor < 0) p->Armor = 0;
}

}  // namespace game
