// A live headless match, recorded and replayed, must give the same frags,
// deaths and player states frame by frame.  The match is the real game
// driven by the runner: both players walk, pick up weapons, armour and
// quad damage, fire several weapon kinds, kill and burst each other; a
// second match has the bot drive player 1.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/runner.h"
#include "game_data_dir.h"

namespace {

using demo_test::FrameLog;
using demo_test::GameDataDir;

// Item kinds of the arena.
constexpr int kGrenadeLauncher = 5, kRocketLauncher = 6, kRockets = 13, kQuad = 24;
constexpr int kSuperShotgun = 2, kBfg = 9, kAllAmmo = 29;
constexpr int kMachineGun = 3, kHbGun = 7, kRailgun = 8, kHeavyArmour = 19, kMegaHealth = 23;

// 640x480, a wall block above the firing line, the players' items under
// their starting places, and one bot route around the arena.
void WriteArena(const GameDataDir& dir) {
  world::MapText text;
  text.title = "arena";
  for (int k = 0; k < world::kSpawnPoints; ++k) text.spawns[k] = {40 + 55 * k, k % 2 ? 380 : 60};
  // Player 1 starts at (100, 220), player 2 at (500, 220).
  text.items[5][11] = kRocketLauncher;
  text.items[6][12] = kRockets;
  text.items[5][12] = kQuad;
  text.items[6][11] = kGrenadeLauncher;
  text.items[25][11] = kMachineGun;
  text.items[26][12] = kRailgun;
  text.items[25][12] = kHeavyArmour;
  text.items[26][11] = kHbGun;
  text.items[15][20] = kMegaHealth;
  // A second meeting at y 380: railgun and ammunition for player 1, super
  // shotgun and BFG for player 2.
  text.items[5][19] = kRailgun;
  text.items[6][20] = kAllAmmo;
  text.items[25][19] = kSuperShotgun;
  text.items[26][20] = kBfg;
  const int route[][2] = {{120, 80}, {120, 240}, {120, 400}, {320, 400}};
  text.routes.RouteLength[0] = 4;
  for (int p = 0; p < 4; ++p) {
    text.routes.RoutePoints[p].x[0] = route[p][0];
    text.routes.RoutePoints[p].y[0] = route[p][1];
  }
  world::MapImage image;
  image.width = 640;
  image.height = 480;
  image.palette[1][0] = image.palette[1][1] = image.palette[1][2] = 128;
  image.indices.assign(640 * 480, 0);
  for (int y = 100; y < 160; ++y)
    for (int x = 300; x < 340; ++x) image.indices[y * 640 + x] = 1;
  dir.WriteMap("duel.kmp", text, image);
}

// Keys of the default bindings.
constexpr const char* kHumanMatch = R"(
1 start duel.kmp
1 place 1 100 220 90
1 place 2 500 220 270
3 key 85 down
4 key 85 up
5 mouse right down
6 mouse right up
8 mouse left down
40 key 85 down
41 key 85 up
45 key 74 down
120 mouse right down
121 mouse right up
200 key 74 up
210 key 87 down
220 key 38 down
230 key 75 down
260 key 75 up
260 mouse move 40 0
300 mouse left up
300 key 38 up
310 key 72 down
320 key 87 up
325 key 72 up
330 place 1 100 380 90
330 place 2 500 380 270
335 key 85 down
336 key 85 up
337 mouse right down
338 mouse right up
345 key 74 down
346 mouse left down
480 mouse left up
500 mouse right down
501 mouse right up
505 mouse left down
520 mouse left up
540 key 74 up
545 key 65 down
560 key 65 up
560 key 87 down
600 key 87 up
600 key 74 down
640 key 74 up
650 key 68 down
700 key 68 up
700 quit
)";

constexpr const char* kBotMatch = R"(
0 console p1bot 1
0 console ksensitivity 5
1 start duel.kmp
1 place 2 500 220 270
5 mouse right down
6 mouse right up
8 mouse left down
100 key 38 down
160 key 38 up
200 key 39 down
260 key 39 up
400 mouse left up
600 quit
)";

// Plays the script live, recording it as `name`; the state after each
// recorded frame.
FrameLog PlayAndRecord(const GameDataDir& dir, const std::string& script, const std::string& name,
                       std::vector<std::string>* console) {
  std::vector<app::RunEvent> events;
  std::string error;
  EXPECT_TRUE(app::ParseRunScript(script, &events, &error)) << error;
  app::RunOptions options;
  options.base_dir = dir.Root();
  options.seed = 7;
  FrameLog log;
  bool named = false;
  std::ostringstream out;
  const int status = app::RunScript(options, events, out, &error, [&](game::TGameform& g) {
    if (!named) {  // the new-game menu's demo name, before the start event
      g.menu.RecordDemoName = name;
      named = true;
    }
    if (g.GameState == game::gsMatch && !g.demo.RecordingName.empty())
      log[g.MatchFrames] = demo_test::TakeState(g);
    *console = g.console.ConsoleLines;
  });
  EXPECT_EQ(status, 0) << error;
  return log;
}

void ExpectSameMatch(const FrameLog& live, const demo_test::ReplayResult& replay) {
  ASSERT_FALSE(live.empty());
  EXPECT_EQ(replay.frames_read, static_cast<int64_t>(live.size()));
  EXPECT_EQ(replay.final_state, game::gsStatistics);
  int mismatches = 0;
  for (const auto& [frame, state] : live) {
    auto it = replay.frames.find(frame);
    ASSERT_NE(it, replay.frames.end()) << "frame " << frame << " was not replayed";
    if (!(it->second == state) && ++mismatches <= 5)
      ADD_FAILURE() << "frame " << frame << "\n  live:   " << state << "\n  replay: " << it->second;
  }
  EXPECT_EQ(mismatches, 0);
}

class Determinism : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!GameDataDir::Available()) GTEST_SKIP() << "no generated game data in the build";
    WriteArena(dir);
  }
  GameDataDir dir;
};

TEST_F(Determinism, HumanMatchReplaysFrameByFrame) {
  std::vector<std::string> console;
  const FrameLog live = PlayAndRecord(dir, kHumanMatch, "humans", &console);
  ASSERT_GT(live.size(), 600u);
  const demo_test::FrameState& last = live.rbegin()->second;
  // The script is only a fair test if it fights: kills on both sides.
  EXPECT_GT(last.deaths1 + last.deaths2, 2) << last;
  EXPECT_GT(last.deaths2, 0) << last;

  // Another seed for the replay: only the demo's tables may matter.
  const auto replay = demo_test::ReplayDemo(dir.Root(), "humans.kdm", 12345);
  ExpectSameMatch(live, replay);
}

TEST_F(Determinism, BotMatchReplaysFrameByFrame) {
  std::vector<std::string> console;
  const FrameLog live = PlayAndRecord(dir, kBotMatch, "bot", &console);
  ASSERT_GT(live.size(), 500u);
  // The bot must have hunted: it kills with what it picked up.
  EXPECT_GE(live.rbegin()->second.frags1, 2) << live.rbegin()->second;
  const auto replay = demo_test::ReplayDemo(dir.Root(), "bot.kdm", 99);
  ExpectSameMatch(live, replay);
}

}  // namespace
