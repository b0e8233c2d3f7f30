// Match scenes for the benchmarks and the pixel-compare test: a headless
// game on a chosen map, and the busiest frame the game can draw.
//
// The benchmarks time these frames; tests/perf hashes their pixels, so the
// same scenes prove that an optimisation draws exactly what it drew before.
// Everything here is deterministic: positions come from the frame number,
// and the game's own generator is seeded.
#pragma once

#include <memory>
#include <string>

#include "app/frame_loop.h"
#include "app/match_screen.h"
#include "app/startup.h"
#include "console/keys.h"
#include "game/gameform.h"
#include "game/world/collision.h"
#include "game/world/match_start.h"
#include "platform/backend.h"

namespace kbscene {

// A headless game; the back end outlives the game object that borrows it.
struct Game {
  explicit Game(const std::string& base_dir) : g(backend, base_dir) {}
  platform::HeadlessBackend backend;
  game::TGameform g;
};

constexpr int kVkW = 87, kVkUp = 38;

// Starts a match on the listed map `map_file`; false when it is not listed
// or does not load.
inline bool StartMatchOn(game::TGameform& g, const std::string& map_file) {
  int index = -1;
  for (size_t i = 0; i < g.menu.MapList.size(); ++i)
    if (g.menu.MapList[i] == map_file) index = static_cast<int>(i);
  if (index < 0) return false;
  g.GameState = game::gsMatch;
  world::StartMatch(g, index);
  return g.world.map != nullptr;
}

// Starts the game (seed 1) and, when map_file is not empty, a match on it
// with both players walking (forward keys held), the HUD on and the given
// camera.  Null when the game does not start or the map is missing.
inline std::unique_ptr<Game> StartGame(const std::string& base_dir, const std::string& map_file,
                                       int camera) {
  auto game = std::make_unique<Game>(base_dir);
  game::TGameform& g = game->g;
  g.keep_seed = true;
  g.rng.Seed(1);
  if (!app::FormCreate(g, {})) return nullptr;
  g.settings.fraglimit = g.settings.timelimit = 0;
  g.settings.MenuFragLimit = g.settings.MenuTimeLimit = 0;
  if (map_file.empty()) return game;
  if (!StartMatchOn(g, map_file)) return nullptr;
  g.settings.cameratype = static_cast<uint8_t>(camera);
  g.settings.p1bot = 0;
  g.settings.gameinfo = 1;
  g.KeyAssignment[game::kP1Forward][0] = kVkW;
  g.KeyAssignment[game::kP2Forward][0] = kVkUp;
  game->backend.SetKey(kVkW, true);
  game->backend.SetKey(kVkUp, true);
  return game;
}

// Whether a player's 40x40 box at (x, y) stands on open floor.
inline bool OpenBox(const world::Tmap& map, int x, int y) {
  if (x < 0 || y < 0 || x + 40 > map.Width || y + 40 > map.Height) return false;
  for (int i = x; i < x + 40; ++i)
    for (int j = y; j < y + 40; ++j)
      if (world::IsWall(map, i, j)) return false;
  return true;
}

// The open box nearest to (x, y) on a 10-pixel grid searched outwards; (x, y)
// itself when there is none.
inline void NearestOpenBox(const world::Tmap& map, int* x, int* y) {
  for (int r = 0; r < 400; r += 10)
    for (int dx = -r; dx <= r; dx += 10)
      for (int dy = -r; dy <= r; dy += 10)
        if ((dx == -r || dx == r || dy == -r || dy == r) && OpenBox(map, *x + dx, *y + dy)) {
          *x += dx;
          *y += dy;
          return;
        }
}

// Where the scenes put the players: player 2 (whom camera 1 follows) near
// the map's centre, player 1 about 120 pixels to its right, both on floor.
struct Stage {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

inline Stage FindStage(const world::Tmap& map) {
  Stage s;
  s.x2 = map.Width / 2 - 20;
  s.y2 = map.Height / 2 - 20;
  NearestOpenBox(map, &s.x2, &s.y2);
  s.x1 = s.x2 + 120;
  s.y1 = s.y2 + 40;
  NearestOpenBox(map, &s.x1, &s.y1);
  return s;
}

// Both players alive, healthy and armoured at their stage places, turned
// by the frame number so that the rotated drawers see every angle.
inline void ResetPlayers(game::TGameform& g, const Stage& s, int frame) {
  const int place[3][2] = {{0, 0}, {s.x1, s.y1}, {s.x2, s.y2}};
  for (int n = 1; n <= 2; ++n) {
    world::Tplayer& p = *g.world.Player(n);
    p.x = place[n][0];
    p.y = place[n][1];
    p.PrevX = place[n][0];
    p.PrevY = place[n][1];
    p.Angle = static_cast<int16_t>((frame * 7 + n * 100) % 360);
    p.Alive = 1;
    p.Health = 100;
    p.Armor = 200;
    p.AnimCounter = frame % 8;
    p.CurrentWeapon = static_cast<uint8_t>((frame + n) % 10);
  }
  g.world.Gibbed1 = g.world.Gibbed2 = 0;
}

// Screen position k of n spread over the view (centre of the camera-1
// view is world (x2 + 20, y2 + 20)).
inline void SpreadOnScreen(game::TGameform& g, int k, int n, int* x, int* y) {
  const int columns = 10;
  const int rows = (n + columns - 1) / columns;
  const int sx = 30 + (k % columns) * 58 + (k * 13) % 20;
  const int sy = 60 + (k / columns) * (380 / (rows > 0 ? rows : 1)) + (k * 7) % 15;
  *x = sx - g.world.CameraX;
  *y = sy - g.world.CameraY;
}

template <class T, int N, class Make>
void FillPool(game::TGameform& g, combat::Pool<T, N>& pool, int count, Make make) {
  pool.Clear();
  for (int s = 1; s <= count && s <= N; ++s) pool.object[s] = make(g, s);
}

// Fills the pools with the given numbers of objects on screen, turned and
// aged by the frame number.
struct Load {
  int pistol, bfg, hb, rockets, grenades, gibs, puffs, blood;
};
constexpr Load kWorstCase = {20, 8, 100, 20, 20, 15, 40, 40};
constexpr Load kFewShots = {3, 0, 2, 2, 1, 0, 4, 2};

inline void FillCombat(game::TGameform& g, const Load& load, int frame) {
  combat::CombatState& c = g.combat;
  int x = 0, y = 0;
  FillPool(g, c.PistolPool, load.pistol, [&](game::TGameform& g, int s) {
    SpreadOnScreen(g, s, load.pistol, &x, &y);
    auto b =
        std::make_unique<combat::Tpistolammo>(g, x, y, (frame * 11 + s * 37) % 360, s, 1 + s % 2);
    for (int t = 0; t < 3; ++t) b->trail[t] = {x - 6 * t, y - 4 * t};
    return b;
  });
  FillPool(g, c.BfgPool, load.bfg, [&](game::TGameform& g, int s) {
    SpreadOnScreen(g, 3 * s, 3 * load.bfg, &x, &y);
    auto b = std::make_unique<combat::Tbfgammo>(g, x, y, (frame * 5 + s * 45) % 360, s, 1 + s % 2);
    b->wait = 51;  // past the launch: flying
    b->anim = (frame + s) % 30;
    return b;
  });
  FillPool(g, c.HbPool, load.hb, [&](game::TGameform& g, int s) {
    SpreadOnScreen(g, s - 1, load.hb, &x, &y);
    return std::make_unique<combat::Thbammo>(g, x, y, (frame * 3 + s * 29) % 360, s, 1 + s % 2);
  });
  FillPool(g, c.RocketPool, load.rockets, [&](game::TGameform& g, int s) {
    SpreadOnScreen(g, 2 * s + 1, 2 * load.rockets + 2, &x, &y);
    auto r = std::make_unique<combat::Trocket>(g, x, y, (frame * 9 + s * 53) % 360, s, 1 + s % 2);
    if (s % 2 == 0) {
      r->exploding = 1;  // past the blast frame, before the release
      r->explosion_counter = 3 + (frame + s) % 14;
    } else {
      for (int t = 0; t < 6; ++t) r->trail[t] = {x - 5 * t, y + 3 * t};
    }
    return r;
  });
  FillPool(g, c.GrenadePool, load.grenades, [&](game::TGameform& g, int s) {
    SpreadOnScreen(g, 2 * s, 2 * load.grenades + 2, &x, &y);
    auto n = std::make_unique<combat::Tgren>(g, x, y, (frame * 13 + s * 31) % 360, s, 1 + s % 2);
    if (s % 2 == 0) {
      n->exploding = 1;
      n->age = 3 + (frame + s) % 18;
    } else {
      n->age = (frame + s) % 150;
      for (int t = 0; t < 11; ++t) n->trail[t] = {x + 3 * t, y - 2 * t};
    }
    return n;
  });
  FillPool(g, c.GibPool, load.gibs, [&](game::TGameform& g, int s) {
    SpreadOnScreen(g, 4 * s, 4 * load.gibs + 4, &x, &y);
    auto m = std::make_unique<combat::Tmeat>(g, x, y, (frame * 17 + s * 24) % 360, s);
    m->age = (frame + 7 * s) % 99;
    return m;
  });
  for (int k = 0; k < combat::kParticles; ++k) {
    combat::Particle& puff = c.Puffs[k];
    puff.active = k < load.puffs;
    SpreadOnScreen(g, k, combat::kParticles, &puff.x, &puff.y);
    puff.age = (frame + k) % 12;
    puff.kind = 1 + k % 10;
    combat::Particle& drop = c.BloodDrops[k];
    drop.active = k < load.blood;
    SpreadOnScreen(g, k, combat::kParticles, &drop.x, &drop.y);
    drop.x += 17;
    drop.y += 9;
    drop.age = (frame + 3 * k) % 23;
    drop.kind = 1 + k % 3;
  }
}

// Rail trails across the view and both spawn flashes running.
inline void AddTrailsAndFlashes(game::TGameform& g, const Stage& s, int frame) {
  const int cx = -g.world.CameraX, cy = -g.world.CameraY;
  g.combat.RailTrail1 = {cx + 10, cy + 40, cx + 630, cy + 400, 20};
  g.combat.RailTrail2 = {cx + 600, cy + 30, cx + 40, cy + 450, 15};
  g.world.spawn_effect[1] = {s.x1 - 20, s.y1 - 20, frame % 30};
  g.world.spawn_effect[2] = {s.x2 - 20, s.y2 - 20, (frame + 11) % 30};
}

// Sets up frame `frame` of a busy scene: players reset, the camera placed
// for them, the pools filled with `load`.  With trails, rail trails and
// spawn flashes too.  The next TimeTimer draws it.
inline void PrepareFrame(Game& game, const Stage& s, const Load& load, bool trails, int frame) {
  game::TGameform& g = game.g;
  ResetPlayers(g, s, frame);
  app::UpdateCamera(g);
  FillCombat(g, load, frame);
  if (trails) AddTrailsAndFlashes(g, s, frame);
  game.backend.Recorder().Played().clear();
  g.console.ConsoleLines.clear();
}

}  // namespace kbscene
