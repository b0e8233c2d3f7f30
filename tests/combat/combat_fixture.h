// A headless game with a small map built in memory, two players and every
// sound the combat code plays, for the combat and item tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/gameform.h"
#include "game/world/collision.h"
#include "game/world/map.h"
#include "game/world/player.h"

namespace combat_test {

constexpr uint8_t kFloor = 1, kWall = 2;

class CombatFixture : public ::testing::Test {
 protected:
  CombatFixture() : g(backend, "/nonexistent") {
    for (int k = 0; k < 10; ++k) g.snd.Add("weapon" + std::to_string(k));
    for (const char* name :
         {"noammo", "meat", "expl", "expl1", "bounce", "weappu", "ammopu", "armor5", "armor25",
          "armor100", "health5", "health10", "health25", "mhealth", "qdamage"})
      g.snd.Add(name);
    for (int p = 1; p <= 2; ++p) {
      for (const char* level : {"pain25", "pain50", "pain75", "pain100"})
        g.snd.Add("p" + std::to_string(p) + level);
      for (int d = 1; d <= 3; ++d) g.snd.Add("p" + std::to_string(p) + "die" + std::to_string(d));
    }
    MakeMap(400, 300);
    PlacePlayer(1, 20, 100, 90);
    PlacePlayer(2, 300, 100, 270);
  }

  // Open floor over the map, the grid's spare cells left 0 (wall).
  void MakeMap(int width, int height) {
    auto map = std::make_unique<world::Tmap>();
    map->Width = width;
    map->Height = height;
    map->EmptyIndex = kFloor;
    for (int x = 0; x < width; ++x)
      for (int y = 0; y < height; ++y) map->Walls[world::Tmap::WallIndex(x, y)] = kFloor;
    g.world.map = std::move(map);
  }

  void SetWall(int x0, int y0, int x1, int y1) {
    for (int x = x0; x <= x1; ++x)
      for (int y = y0; y <= y1; ++y) g.world.map->Walls[world::Tmap::WallIndex(x, y)] = kWall;
  }

  // Fields are set after construction so the test does not depend on what
  // the constructor draws from the tables.
  world::Tplayer& PlacePlayer(int n, double x, double y, int angle) {
    g.world.players[n] = std::make_unique<world::Tplayer>(g, x, y, angle, n);
    world::Tplayer& p = *g.world.players[n];
    p.x = x;
    p.y = y;
    p.Angle = static_cast<int16_t>(angle);
    p.Health = 100;
    p.Armor = 0;
    p.Alive = 1;
    p.QuadTimer = 0;
    p.PainDelay = 0;
    p.FireDelay = 0;
    p.CurrentWeapon = 0;
    return p;
  }

  world::Tplayer& P(int n) { return *g.world.players[n]; }

  // The wall queries are real (not the link placeholders that see no wall).
  bool WallsWork() {
    world::Tmap probe;
    probe.Width = 10;
    probe.Height = 10;
    probe.EmptyIndex = kFloor;
    probe.Walls[world::Tmap::WallIndex(3, 3)] = kWall;
    probe.Walls[world::Tmap::WallIndex(4, 4)] = kFloor;
    return world::IsWall(probe, 3, 3) && !world::IsWall(probe, 4, 4) &&
           world::IsBlocked(probe, 3, 3);
  }

  std::vector<std::string>& Played() { return backend.Recorder().Played(); }
  int CountPlayed(const std::string& name) {
    return static_cast<int>(std::count(Played().begin(), Played().end(), name));
  }
  int ActiveBlood() {
    int n = 0;
    for (const auto& b : g.combat.BloodDrops) n += b.active;
    return n;
  }

  platform::HeadlessBackend backend;
  game::TGameform g;
};

#define SKIP_WITHOUT_WALLS() \
  if (!WallsWork()) GTEST_SKIP() << "the collision queries are still placeholders"

}  // namespace combat_test

namespace combat_test {

// Puts a new object into slot s of a pool, as a launch would.
template <class T, int N>
T& Put(game::TGameform& g, combat::Pool<T, N>& pool, int s, int x, int y, int angle, int owner) {
  pool.object[s] = std::make_unique<T>(g, x, y, angle, s, owner);
  return *pool.object[s];
}

}  // namespace combat_test
