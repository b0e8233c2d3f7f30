// Match start: the random tables, a fresh world on the selected map and the
// two players at their spawn points.
//
// The map is loaded before anything else is touched, so that a map that
// cannot be read leaves the running (or paused) match exactly as it was.
#include "game/world/match_start.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>

#include "game/combat/frame_steps.h"
#include "game/gameform.h"
#include "game/world/demo.h"
#include "game/world/geometry.h"
#include "game/world/map.h"
#include "game/world/player.h"
#include "platform/text_codec.h"

namespace world {
namespace {

// Every choice that a replay must repeat is drawn from these tables.
void MakeRandomTables(game::TGameform& g) {
  for (int i = 0; i < kTableLength; ++i) {
    g.world.SpawnTable[i] = static_cast<uint8_t>(g.Random(kTableBound[kSpawnTable]));
    g.world.DeathAnimTable[i] = static_cast<uint8_t>(g.Random(kTableBound[kDeathAnimTable]));
    g.world.SpreadTable[i] = static_cast<uint8_t>(g.Random(kTableBound[kSpreadTable]));
  }
}

void MarkSpawn(game::TGameform& g, int number) {
  const Tplayer& p = *g.world.players[number];
  g.world.spawn_effect[number] = {Rnd(p.x) - 20, Rnd(p.y) - 20, 0};
}

// The selected map in a new object; null, with a console line, when it
// cannot be loaded.
std::unique_ptr<Tmap> LoadSelectedMap(game::TGameform& g) {
  auto map = std::make_unique<Tmap>();
  std::string error;
  if (map->Load(g, &error)) return map;
  const auto& list = g.menu.MapList;
  const int index = g.menu.MapIndex;
  const std::string name =
      (index >= 0 && index < static_cast<int>(list.size())) ? list[index] : std::string();
  g.Report(platform::Cp1251("Не загружается карта ") + name + ": " + error);
  return nullptr;
}

// Step 12: a new recording gets its file, and the display is set up again.
void StartRecordingIfNamed(game::TGameform& g) {
  if (g.demo.RecordingName.empty()) return;
  CreateDemoFile(g);
  g.backend.FinalizeDisplay();
  g.backend.InitDisplay(g.menu.FullScreen != 0, g.bits_per_pixel);
  g.canvas.SetBrush(platform::MakeColor(255, 255, 255), /*clear=*/true);
}

}  // namespace

void ResetWorld(game::TGameform& g) {
  combat::ClearCombatForNewMatch(g);
  // Cooldowns left from the previous match would delay the first shots of
  // this one, and a replay started after a live match would then fire
  // later than the recording did.
  std::fill(std::begin(g.combat.WeaponCooldown1), std::end(g.combat.WeaponCooldown1), 0);
  std::fill(std::begin(g.combat.WeaponCooldown2), std::end(g.combat.WeaponCooldown2), 0);
  g.world.Deaths1 = g.world.Deaths2 = 0;
  g.world.Gibbed1 = g.world.Gibbed2 = 0;
  for (auto& shown : g.world.shown) shown.reset();
  if (g.hooks.world_reset) g.hooks.world_reset(g);
  // An un-pinning left running in the last match would turn the bot away
  // from the first opponent it meets in this one.  The route and the
  // waypoint reached stay: the spawn's route choice keeps the waypoint
  // when none lies under the spawn.
  bot::BotState fresh;
  fresh.BotRoute = g.bot.BotRoute;
  fresh.BotWaypoint = g.bot.BotWaypoint;
  g.bot = fresh;
}

void PlaceStartingPlayers(game::TGameform& g) {
  if (!g.world.map) return;
  // Tables may come from a demo file: an entry past the ten points wraps.
  const int entry = g.world.SpawnTable[NextTableIndex(g.world.SpawnIndex)] % kSpawnPoints;
  const SpawnPoint first = g.world.map->SpawnPoints[entry];
  g.world.players[1] = std::make_unique<Tplayer>(g, first.x, first.y, 0, 1);
  MarkSpawn(g, 1);

  const SpawnPoint second = ChooseSpawnPoint(g, *g.world.players[1]);
  g.world.players[2] = std::make_unique<Tplayer>(g, second.x, second.y, 0, 2);
  MarkSpawn(g, 2);
}

uint8_t StartCamera(const game::TGameform& g, const Tmap& map) {
  const bool larger = map.Width > platform::kScreenWidth || map.Height > platform::kScreenHeight;
  return g.settings.sharedview == 1 && larger ? game::kSharedViewCamera : 0;
}

void StartMatch(game::TGameform& g, int map_index) {
  g.menu.MapIndex = map_index;
  std::unique_ptr<Tmap> map = LoadSelectedMap(g);
  if (!map) {
    g.GameState = game::gsNewGame;
    return;
  }

  g.world.EventFlags1 = g.world.EventFlags2 = 0;
  MakeRandomTables(g);
  g.world.SpawnIndex = g.world.DeathAnimIndex = g.world.SpreadIndex = 0;
  g.settings.cameratype = StartCamera(g, *map);
  g.Replaying = 0;
  g.RunConsoleLine("astoprecord");
  ResetWorld(g);

  g.demo.RecordingName = g.menu.RecordDemoName;
  g.settings.timelimit = g.settings.MenuTimeLimit;
  g.settings.fraglimit = g.settings.MenuFragLimit;
  g.MatchActive = 1;
  g.MatchFrames = 0;
  ++g.MatchSerial;

  g.world.map = std::move(map);
  g.world.Frags1 = g.world.Frags2 = 0;
  PlaceStartingPlayers(g);
  g.PlaySound("respawn");

  StartRecordingIfNamed(g);
}

}  // namespace world
