// Match start: the fresh world, its random tables and placed players, the
// emptied pools, and a map that cannot be loaded.
#include "game/world/match_start.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "game/world/random.h"
#include "players_fixture.h"

namespace players_test {
namespace {

// A 640x480 .kmp: open floor (index 1) everywhere, the ten spawn points
// down the left side, one item, background pattern 2.
std::vector<uint8_t> SmallKmp() {
  // The sections lie in the order of this sum, and all bytes not set below stay 0.
  std::vector<uint8_t> file(world::kKmpHeaderSize + world::kKmpPlacementSize +
                                world::kKmpRouteSize + world::kKmpPaletteSize + 640 * 480,
                            0);
  std::memcpy(file.data(), "KMP", 3);
  file[3] = 2;
  // Width and height are 16-bit values, low byte first: 640 is 0x280, stored as 0x80 and 2.
  file[288] = 640 & 0xFF;
  file[289] = 640 >> 8;
  file[290] = 480 & 0xFF;
  file[291] = 480 >> 8;
  uint8_t* placement = file.data() + world::kKmpHeaderSize;
  // Cells are stored column by column, 48 to a column, so cell (3, 4) is byte 148 and shows up as
  // Items[3][4]. The cells take the first 3072 bytes, and the spawn points follow.
  placement[48 * 3 + 4] = 21;  // small health in cell (3, 4)
  for (int k = 0; k < world::kSpawnPoints; ++k) {
    // Eight bytes for each point, x then y. The points are 45 apart, so players at two different
    // ones are more than 40 pixels from each other.
    const int32_t xy[2] = {30, 10 + 45 * k};
    std::memcpy(placement + 3072 + 8 * k, xy, 8);
  }
  placement[3152] = 1;  // EmptyIndex
  placement[3153] = 2;  // background pattern
  // The pixels are the last block, so they are found from the end. Filling them with the
  // EmptyIndex value leaves no walls.
  uint8_t* pixels = file.data() + file.size() - 640 * 480;
  std::memset(pixels, 1, 640 * 480);
  return file;
}

constexpr int kSmallMap = 0, kMissingMap = 1;  // in MapList

// MapList names two maps but only small.kmp is written, so starting kMissingMap is the way to make
// a load fail.
class MatchStartTest : public PlayersTest {
 protected:
  MatchStartTest() {
    WriteFile(g.DataPath("maps/small.kmp"), SmallKmp());
    g.menu.MapList = {"small.kmp", "missing.kmp"};
    g.menu.MapIndex = kSmallMap;
    g.GameState = game::gsMatch;  // the new-game menu sets it before the start
  }
};

TEST_F(MatchStartTest, BuildsAFreshWorldWithBothPlayersAtSpawnPoints) {
  // These values differ from those of a fresh match, so a reset that is left out shows up below.
  g.settings.cameratype = 1;
  g.Replaying = 1;
  g.MatchFrames = 999;
  g.world.Frags1 = 4;
  g.world.Frags2 = 2;
  g.world.EventFlags1 = 7;
  // The new-game menu edits both copies of each limit.
  g.settings.MenuFragLimit = g.settings.fraglimit = 10;
  g.settings.MenuTimeLimit = g.settings.timelimit = 3;
  // The copy has to be taken before the start. It then yields the same numbers StartMatch draws,
  // while g.rng itself moves on.
  world::Rng expected_rng = g.rng;

  world::StartMatch(g, kSmallMap);

  ASSERT_NE(g.world.map, nullptr);
  EXPECT_EQ(g.world.map->Items[3][4].Kind, 21);
  EXPECT_EQ(g.GameState, game::gsMatch);
  EXPECT_EQ(g.MatchActive, 1);
  EXPECT_EQ(g.MatchFrames, 0u);
  EXPECT_EQ(g.Replaying, 0);
  EXPECT_EQ(g.settings.cameratype, 0);
  EXPECT_EQ(g.world.Frags1 + g.world.Frags2, 0);
  EXPECT_EQ(g.world.EventFlags1, 0);
  EXPECT_EQ(g.settings.fraglimit, 10);
  EXPECT_EQ(g.settings.timelimit, 3);

  // The tables come from the game's generator, entry by entry.
  for (int i = 0; i <= 100; ++i) {
    // Each index takes three draws in this order. One extra or swapped draw would shift the
    // numbers after it.
    ASSERT_EQ(g.world.SpawnTable[i], expected_rng.Random(10)) << i;
    ASSERT_EQ(g.world.DeathAnimTable[i], expected_rng.Random(3)) << i;
    ASSERT_EQ(g.world.SpreadTable[i], expected_rng.Random(31)) << i;
  }

  world::Tplayer* p1 = g.world.Player(1);
  world::Tplayer* p2 = g.world.Player(2);
  ASSERT_TRUE(p1 && p2);
  EXPECT_EQ(p1->Number, 1);
  EXPECT_EQ(p2->Number, 2);
  EXPECT_EQ(p1->x, 30);
  // Player 1 uses table entry 1 as the index of its spawn point: an entry of 4 means y = 10 + 45 *
  // 4 = 190.
  EXPECT_EQ(p1->y, 10 + 45 * g.world.SpawnTable[1]);
  // Table values 0 to 2 become variants 1 to 3, and each player takes the entry of its own number.
  EXPECT_EQ(p1->DeathVariant, g.world.DeathAnimTable[1] + 1);
  EXPECT_EQ(p2->DeathVariant, g.world.DeathAnimTable[2] + 1);
  // The table may hold the same point twice in a row, so player 2 cannot simply take the next
  // entry unchecked.
  EXPECT_GT(std::abs(p2->y - p1->y), 40);  // never on top of player 1
  // The effect is placed 20 left of and above the player: 30 - 20 = 10.
  EXPECT_EQ(g.world.spawn_effect[1].x, 10);
  EXPECT_EQ(g.world.spawn_effect[2].y, static_cast<int>(p2->y) - 20);
  EXPECT_EQ(g.world.spawn_effect[2].counter, 0);
  // Two players appear but the sound is played once.
  EXPECT_EQ(Played(), (std::vector<std::string>{"respawn"}));
  EXPECT_EQ(backend.BitsPerPixel(), 16);  // no recording: the display is left alone
}

// The second start has to carry on with the generator; seeding it afresh with a fixed value would
// repeat the spawn points in each match.
TEST_F(MatchStartTest, TwoStartsMakeNewTables) {
  world::StartMatch(g, kSmallMap);
  // Copied out first, because the next start overwrites the table in place.
  std::vector<uint8_t> first(g.world.SpawnTable, g.world.SpawnTable + 101);
  world::StartMatch(g, kSmallMap);
  std::vector<uint8_t> second(g.world.SpawnTable, g.world.SpawnTable + 101);
  EXPECT_NE(first, second);
}

TEST_F(MatchStartTest, EmptiesThePoolsCooldownsDeathsAndGibbedFlags) {
  g.combat.RocketPool.used[3] = 1;
  // A pool slot is a flag and an owned object, and the start has to clear both.
  g.combat.RocketPool.object[3] = std::make_unique<combat::Trocket>(g, 10, 10, 0, 3, 1);
  g.combat.GibPool.used[1] = 1;
  g.combat.Puffs[5].active = 1;
  g.combat.BloodDrops[39].active = 1;
  g.combat.RailTrail1.counter = 12;
  g.combat.RailTrail2.counter = 50;
  g.combat.WeaponCooldown1[6] = 9;
  g.world.Deaths1 = 3;
  g.world.Deaths2 = 1;
  g.world.Gibbed1 = 1;
  g.world.Gibbed2 = 1;

  world::StartMatch(g, kSmallMap);

  EXPECT_EQ(g.combat.RocketPool.used[3], 0);
  EXPECT_EQ(g.combat.RocketPool.object[3], nullptr);
  EXPECT_EQ(g.combat.GibPool.used[1], 0);
  EXPECT_EQ(g.combat.Puffs[5].active, 0);
  EXPECT_EQ(g.combat.BloodDrops[39].active, 0);
  EXPECT_EQ(g.combat.RailTrail1.counter, 0);
  EXPECT_EQ(g.combat.RailTrail2.counter, 0);
  // A cooldown of the last match would delay the first shot of this one.
  EXPECT_EQ(g.combat.WeaponCooldown1[6], 0);
  EXPECT_EQ(g.world.Deaths1 + g.world.Deaths2, 0);
  EXPECT_EQ(g.world.Gibbed1 + g.world.Gibbed2, 0);
}

// Everything compared here must survive, so StartMatch has to load the map before it resets
// anything, down to the random tables and the camera. The one move is back to the new-game menu,
// with the match still active.
TEST_F(MatchStartTest, AMapThatCannotBeLoadedLeavesTheOldWorld) {
  world::StartMatch(g, kSmallMap);
  // The addresses are kept to show that the same map and player objects live on, not equal copies.
  world::Tmap* map = g.world.map.get();
  world::Tplayer* p1 = g.world.Player(1);
  g.world.Frags1 = 5;
  g.MatchFrames = 77;
  g.settings.cameratype = 1;
  g.combat.RailTrail1.counter = 12;
  const uint8_t spawn_entry = g.world.SpawnTable[50];
  const size_t lines = g.console.ConsoleLines.size();

  world::StartMatch(g, kMissingMap);

  EXPECT_EQ(g.world.map.get(), map);
  EXPECT_EQ(g.world.Player(1), p1);
  EXPECT_EQ(g.world.Frags1, 5);
  EXPECT_EQ(g.MatchFrames, 77u);
  EXPECT_EQ(g.MatchActive, 1);
  EXPECT_EQ(g.settings.cameratype, 1);
  EXPECT_EQ(g.combat.RailTrail1.counter, 12);
  EXPECT_EQ(g.world.SpawnTable[50], spawn_entry);
  EXPECT_EQ(g.GameState, game::gsNewGame);
  // One new console line, and it names the map at fault.
  ASSERT_EQ(g.console.ConsoleLines.size(), lines + 1);
  EXPECT_NE(g.console.ConsoleLines.back().find("missing.kmp"), std::string::npos);
}

TEST_F(MatchStartTest, AFailedFirstStartLeavesNoMatch) {
  // With no earlier world to fall back on, a failed load must not leave a half-built match: no
  // players, no sound, MatchActive at 0.
  g.world.map.reset();
  world::StartMatch(g, kMissingMap);
  EXPECT_EQ(g.MatchActive, 0);
  EXPECT_EQ(g.world.map, nullptr);
  EXPECT_EQ(g.world.Player(1), nullptr);
  EXPECT_TRUE(Played().empty());
}

TEST_F(MatchStartTest, ARecordingCreatesTheDemoAndResetsTheDisplay) {
  // The folder is made first so that the demo file can be created in it.
  fs::create_directories(g.DataPath("demos"));
  g.menu.RecordDemoName = "first";
  // 8 differs from the 16 the backend reports after an ordinary start, so reading 8 back proves
  // that the display was set again.
  g.bits_per_pixel = 8;
  world::StartMatch(g, kSmallMap);
  EXPECT_EQ(g.demo.RecordingName, "first");
  EXPECT_TRUE(fs::exists(g.DataPath("demos/first.kdm")));
  EXPECT_EQ(backend.BitsPerPixel(), 8);
  EXPECT_TRUE(g.canvas.BrushClear());
}

}  // namespace
}  // namespace players_test
