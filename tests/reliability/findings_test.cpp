// What the fuzzers found, as plain tests of the behaviour that was fixed.
// (The saved inputs themselves run in fuzz_inputs_test.cpp.)
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "console/interpreter.h"
#include "fuzz/harness/fuzz_game.h"
#include "fuzz/harness/invariants.h"
#include "game/combat/damage.h"
#include "game/world/map.h"
#include "game/world/player.h"
#include "tests/reliability/reliability_fixture.h"

namespace reliability {
namespace {

constexpr size_t kSpawnOffset = world::kKmpHeaderSize + 3072;

void PutI32(std::string& bytes, size_t at, int32_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  for (int k = 0; k < 4; ++k) bytes[at + k] = static_cast<char>(u >> (8 * k));
}

// A map whose spawn points lie off the map in every direction: the
// players start, and come back after dying, inside it.
TEST(Findings, SpawnPointsOffTheMapPutPlayersInside) {
  GameOnDisk game;
  std::string bytes = fuzz::ReadBytes(KB_BUILD_DIR "/baseru/maps/arena.kmp");
  const int32_t points[10][2] = {{16777216, 65793},      {-5, -5},   {INT32_MIN, 0},
                                 {0, INT32_MAX},         {700, 100}, {100, 470},
                                 {INT32_MAX, INT32_MAX}, {-1, 300},  {600, 440},
                                 {INT32_MIN, INT32_MIN}};
  for (int s = 0; s < 10; ++s) {
    PutI32(bytes, kSpawnOffset + 8 * s, points[s][0]);
    PutI32(bytes, kSpawnOffset + 8 * s + 4, points[s][1]);
  }
  game.dir().Write("maps/off.kmp", bytes);
  game.Start();
  game::TGameform& g = game.g();
  console::ExecuteLine(g, "]p1bot 1");
  console::ExecuteLine(g, "]ksensitivity 5");
  for (int round = 0; round < 6; ++round) {
    game.StartMatchByMenu("off.kmp");
    ASSERT_EQ(g.GameState, game::gsMatch);
    ASSERT_EQ(fuzz::CheckGame(g), "") << "before the first frame";
    for (int n = 1; n <= 2; ++n) {
      EXPECT_GE(g.world.spawn_effect[n].x, -20);
      EXPECT_LE(g.world.spawn_effect[n].x, 640 - 40 - 20);
    }
    // Deaths bring respawns at other table entries.
    for (int n = 1; n <= 2; ++n) g.world.Player(n)->Health = -1;
    combat::CheckDeaths(g);
    game.Frames(130);
  }
  // The stored values stay as the file has them for the map tool.
  world::Tmap map;
  std::string error;
  const std::vector<uint8_t> file(bytes.begin(), bytes.end());
  ASSERT_TRUE(world::ParseKmp(file, &map, nullptr, nullptr, nullptr, &error)) << error;
  EXPECT_EQ(map.SpawnPoints[0].x, 16777216);
  EXPECT_EQ(map.SpawnPoints[9].y, INT32_MIN);
}

}  // namespace
}  // namespace reliability
