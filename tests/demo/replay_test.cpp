// Replay: the demo list, the replay start and its refusals, reading and
// applying frames, and files that end too early.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/frame_loop.h"
#include "demo_fixture.h"
#include "game/combat/weapons.h"
#include "game/world/player.h"

namespace {

using demo_test::DemoBytes;
using demo_test::Frame;
using demo_test::Game;
using demo_test::Header;
using demo_test::Record;

// Checks how demos are listed, started, stepped through and ended. The replay fixture writes demo
// bytes into a temporary folder, selects the file and calls StartReplay; the tests then either
// drive whole frames through app::TimeTimer or call ReadDemoFrame, ApplyReplayControls and
// ApplyReplayFiring in that order to look between the steps. A start ends in a running match, in
// the main menu when the map is unusable, or on the statistics screen when the file is too short.
// Running out of frames later also leads to the statistics screen.
TEST(ListDemos, EmptyOrMissingFolderGivesOneEmptyEntry) {
  Game game;
  game.g.menu.DemoIndex = 3;
  world::ListDemos(game.g);
  EXPECT_EQ(game.g.menu.DemoList, std::vector<std::string>{""});
  EXPECT_EQ(game.g.menu.DemoIndex, 0);
  world::DemoHeader h;
  EXPECT_FALSE(world::ReadSelectedDemoHeader(game.g, &h));

  demo_test::fs::remove_all(game.dir.Path("demos"));
  world::ListDemos(game.g);
  EXPECT_EQ(game.g.menu.DemoList, std::vector<std::string>{""});
}

// The files are written in the order b, a, so the sorted result cannot come from creation order.
// The text file is dropped for its extension, and dir.kdm for being a directory.
TEST(ListDemos, KdmFilesInNameOrder) {
  Game game;
  game.dir.Write("demos/b.kdm", DemoBytes(Header("b.kmp"), {}));
  game.dir.Write("demos/a.kdm", DemoBytes(Header("a.kmp"), {}));
  game.dir.Write("demos/notes.txt", "x");
  demo_test::fs::create_directories(game.dir.Path("demos/dir.kdm"));
  game.g.menu.DemoIndex = 1;
  world::ListDemos(game.g);
  EXPECT_EQ(game.g.menu.DemoList, (std::vector<std::string>{"a.kdm", "b.kdm"}));
  EXPECT_EQ(game.g.menu.DemoIndex, 0);

  // Index 1 in the sorted list is b.kdm, whose header names b.kmp; this ties the header read to
  // the selected entry.
  game.g.menu.DemoIndex = 1;
  world::DemoHeader h;
  ASSERT_TRUE(world::ReadSelectedDemoHeader(game.g, &h));
  EXPECT_EQ(h.map, "b.kmp");
  EXPECT_EQ(h.p1name, "KILLER");
}

TEST(ReadSelectedDemoHeader, EntriesOutsideTheFolderAreNotRead) {
  Game game;
  // A valid demo really exists at the path the entry points to, so the refusal is due to the name
  // and not to a missing or damaged file.
  game.dir.Write("outside.kdm", DemoBytes(Header("a.kmp"), {}));
  game.g.menu.DemoList = {"../outside.kdm"};
  world::DemoHeader h;
  EXPECT_FALSE(world::ReadSelectedDemoHeader(game.g, &h));
}

// A game with the open map "open.kmp" listed and sounds to hear.
class Replay : public ::testing::Test {
 protected:
  void SetUp() override {
    game.dir.WriteOpenMap("open.kmp");
    // The wanted map sits at index 1, so a start that left MapIndex at 0 would be noticed.
    game.g.menu.MapList = {"other.kmp", "open.kmp"};
    // The sound has to be known by name before the start, since one test looks for "respawn" among
    // the sounds played.
    game.g.snd.Add("respawn");
    game.g.settings.MenuFragLimit = 0;
    game.g.settings.MenuTimeLimit = 0;
  }

  // Puts the game in the state the replay menu leaves it in, with one listed demo, then starts it.
  // Replaying is set before the call, so the failure tests can check that it is cleared again.
  void Start(const std::string& bytes) {
    game.dir.Write("demos/d.kdm", bytes);
    game.g.menu.DemoList = {"d.kdm"};
    game.g.menu.DemoIndex = 0;
    game.g.Replaying = 1;
    game.g.GameState = game::gsReplayMenu;
    world::StartReplay(game.g, {"d.kdm"});
  }

  // The backend records sound names instead of playing them.
  std::vector<std::string>& Played() { return game.backend.Recorder().Played(); }
  world::Tplayer& P(int n) { return *game.g.world.Player(n); }

  Game game;
};

// Seeds a frag count and a limit first: the start must reset the count and keep the limit. Player
// 1 is expected at the spawn point, not at the (100, 120) of the first record, because starting
// does not apply a frame.
TEST_F(Replay, StartsOnTheRecordedMapWithTheRecordedTables) {
  game.g.settings.MenuFragLimit = game.g.settings.fraglimit = 7;
  game.g.world.Frags1 = 4;
  Start(DemoBytes(Header("open.kmp"), {{Record(100, 120, 0), Record(300, 200, 0)}}));
  EXPECT_EQ(game.g.GameState, game::gsMatch);
  EXPECT_EQ(game.g.MatchActive, 1);
  EXPECT_EQ(game.g.Replaying, 1);
  EXPECT_EQ(game.g.menu.MapIndex, 1);
  EXPECT_EQ(game.g.settings.fraglimit, 7);
  EXPECT_EQ(game.g.world.Frags1, 0);
  ASSERT_NE(game.g.world.map, nullptr);
  ASSERT_NE(game.g.world.Player(1), nullptr);
  ASSERT_NE(game.g.world.Player(2), nullptr);
  EXPECT_EQ(game.g.world.SpawnTable[4], 1);      // (4 + 0) % 3
  EXPECT_EQ(game.g.world.DeathAnimTable[4], 2);  // (4 + 1) % 3
  EXPECT_EQ(game.g.world.SpreadTable[4], 0);     // (4 + 2) % 3
  // Player 1 stands on the spawn point of SpawnTable[1] = 1: (90, 90).
  EXPECT_EQ(P(1).x, 90);
  EXPECT_EQ(P(1).y, 90);
  EXPECT_EQ(game.g.demo.header.p1name, "KILLER");
  EXPECT_NE(std::find(Played().begin(), Played().end(), "respawn"), Played().end());
}

TEST_F(Replay, MapNotInTheListGoesBackToTheMainMenu) {
  Start(DemoBytes(Header("deleted.kmp"), {{Record(1, 1, 0), Record(2, 2, 0)}}));
  EXPECT_EQ(game.g.GameState, game::gsMainMenu);
  EXPECT_EQ(game.g.Replaying, 0);
  EXPECT_EQ(game.g.menu.MapIndex, 0);
  EXPECT_EQ(game.g.demo.file, nullptr);
}

// Differs from the listed "open.kmp" only in case, and that is enough for the map not to be found.
TEST_F(Replay, MapNameComparesExactly) {
  Start(DemoBytes(Header("OPEN.kmp"), {}));
  EXPECT_EQ(game.g.GameState, game::gsMainMenu);
}

TEST_F(Replay, MapThatFailsToLoadGoesBackToTheMainMenu) {
  game.dir.Write("maps/broken.kmp", "not a map");
  // With the name in the list the lookup succeeds, so the failure comes from loading the map
  // itself. The start must then undo everything: no match, no replay, no open file.
  game.g.menu.MapList.push_back("broken.kmp");
  const size_t lines = game.g.console.ConsoleLines.size();
  Start(DemoBytes(Header("broken.kmp"), {}));
  EXPECT_EQ(game.g.GameState, game::gsMainMenu);
  EXPECT_EQ(game.g.MatchActive, 0);
  EXPECT_EQ(game.g.Replaying, 0);
  EXPECT_EQ(game.g.demo.file, nullptr);
  EXPECT_GT(game.g.console.ConsoleLines.size(), lines);
}

class ShortDemo : public Replay, public ::testing::WithParamInterface<size_t> {};

TEST_P(ShortDemo, EndsOnTheStatisticsScreenWithAConsoleLine) {
  // A complete start without frames is 639 bytes; each case keeps only the first part of it.
  const std::string whole = DemoBytes(Header("open.kmp"), {});
  Start(whole.substr(0, GetParam()));
  EXPECT_EQ(game.g.GameState, game::gsStatistics);
  EXPECT_EQ(game.g.MatchActive, 0);
  EXPECT_EQ(game.g.demo.file, nullptr);
  ASSERT_FALSE(game.g.console.ConsoleLines.empty());
  EXPECT_NE(game.g.console.ConsoleLines.back().find("d.kdm"), std::string::npos);
  app::TimeTimer(game.g);  // the statistics screen draws without trouble
}

// The cuts give an empty file, half a header, a header without tables, and tables that lack their
// last byte (638 of 639).
INSTANTIATE_TEST_SUITE_P(Sizes, ShortDemo, ::testing::Values(0u, 100u, 336u, 638u));

TEST_F(Replay, FileEndingInsideAFrameEndsOnTheStatisticsScreen) {
  std::string bytes = DemoBytes(Header("open.kmp"), {{Record(100, 120, 0), Record(300, 200, 0)},
                                                     {Record(104, 120, 0), Record(300, 204, 0)}});
  // Seven of the twenty bytes of a third frame. Being zeros, they would pull player 1 towards x =
  // 0 if a partial frame were applied.
  bytes += std::string(7, '\0');
  Start(bytes);
  ASSERT_EQ(game.g.GameState, game::gsMatch);
  const size_t lines = game.g.console.ConsoleLines.size();
  // Each tick consumes one frame: two succeed, and the third meets the incomplete one and ends the
  // replay.
  app::TimeTimer(game.g);
  app::TimeTimer(game.g);
  EXPECT_EQ(game.g.GameState, game::gsMatch);
  EXPECT_EQ(game.g.demo.frames_read, 2);
  EXPECT_EQ(P(1).x, 104);
  app::TimeTimer(game.g);
  EXPECT_EQ(game.g.GameState, game::gsStatistics);
  EXPECT_EQ(game.g.MatchActive, 0);
  EXPECT_EQ(game.g.demo.file, nullptr);
  EXPECT_EQ(game.g.console.ConsoleLines.size(), lines + 1);
  EXPECT_EQ(P(1).x, 104);  // the last whole frame holds
}

// The file ends exactly between two frames, which is the normal end. Only an incomplete frame
// earns a console line.
TEST_F(Replay, CleanEndClosesTheFileWithoutAConsoleLine) {
  Start(DemoBytes(Header("open.kmp"), {{Record(100, 120, 0), Record(300, 200, 0)}}));
  const size_t lines = game.g.console.ConsoleLines.size();
  app::TimeTimer(game.g);
  EXPECT_EQ(game.g.GameState, game::gsMatch);
  app::TimeTimer(game.g);
  EXPECT_EQ(game.g.GameState, game::gsStatistics);
  EXPECT_EQ(game.g.MatchActive, 0);
  EXPECT_EQ(game.g.demo.file, nullptr);
  EXPECT_EQ(game.g.console.ConsoleLines.size(), lines);
}

// Exactly 639 bytes is a valid start, so the match begins and the first tick ends it. Both players
// must still be where they spawned.
TEST_F(Replay, DemoWithoutFramesMovesNobody) {
  Start(DemoBytes(Header("open.kmp"), {}));
  const double x1 = P(1).x, y2 = P(2).y;
  app::TimeTimer(game.g);
  EXPECT_EQ(game.g.GameState, game::gsStatistics);
  EXPECT_EQ(P(1).x, x1);
  EXPECT_EQ(P(2).y, y2);
}

TEST_F(Replay, RecordsSetPositionAngleWeaponWalkingHealthAndArmour) {
  Start(DemoBytes(Header("open.kmp"),
                  {{Record(100, 120, 300, 0, world::kEventWalking, 55, 300 & 0xFF),
                    Record(300, 200, 10, 0, 0, 80, 7)}}));
  world::ReadDemoFrame(game.g);
  world::ApplyReplayControls(game.g);
  EXPECT_EQ(P(1).x, 100);
  EXPECT_EQ(P(1).y, 120);
  EXPECT_EQ(P(1).Angle, 300);
  EXPECT_EQ(P(1).Walking, 1);
  EXPECT_EQ(P(2).x, 300);
  EXPECT_EQ(P(2).y, 200);
  EXPECT_EQ(P(2).Angle, 10);
  EXPECT_EQ(P(2).Walking, 0);
  // Health and armour are checked only after this second step, which completes the frame.
  world::ApplyReplayFiring(game.g);
  EXPECT_EQ(P(1).Health, 55);
  EXPECT_EQ(P(1).Armor, 44);  // armour above 255 comes back modulo 256
  EXPECT_EQ(P(2).Health, 80);
  EXPECT_EQ(P(2).Armor, 7);
}

// The frag counters follow the event bits. Player 1 dies from the recorded health of -10, and his
// count still ends at -1, so the death itself takes no further frag.
TEST_F(Replay, FragBitsCountAndRecordedDeathsKill) {
  Start(DemoBytes(Header("open.kmp"), {{Record(100, 120, 0, 0, world::kEventFragLost, -10),
                                        Record(300, 200, 0, 0, world::kEventFragGained, 100)}}));
  world::ReadDemoFrame(game.g);
  world::ApplyReplayControls(game.g);
  world::ApplyReplayFiring(game.g);
  EXPECT_EQ(game.g.world.Frags1, -1);
  EXPECT_EQ(game.g.world.Frags2, 1);
  EXPECT_EQ(P(1).Alive, 0);
  EXPECT_EQ(game.g.world.Deaths1, 1);
  EXPECT_EQ(game.g.world.Deaths2, 0);
}

TEST_F(Replay, DamagedRecordStaysOnTheMapAndOnRealWeapons) {
  // The values fit their fields but make no sense in play: x 4000 and y 30000 lie off the map,
  // weapon 200 does not exist, and 511 is the largest angle nine bits can hold. Position is
  // limited to (600, 440), and the angle must come out below 360.
  Start(DemoBytes(Header("open.kmp"), {{Record(4000, 30000, 255 + 256, 200), Record(5, 5, 0)}}));
  world::ReadDemoFrame(game.g);
  world::ApplyReplayControls(game.g);
  EXPECT_EQ(P(1).x, 600);
  EXPECT_EQ(P(1).y, 440);
  EXPECT_LT(P(1).CurrentWeapon, 10);
  EXPECT_GE(P(1).Angle, 0);
  EXPECT_LT(P(1).Angle, 360);
}

struct BotCase {
  // Goes into the demo header, which is where the replay learns who controlled player 1.
  uint8_t bot;
  int ammo_after_controls;  // player 1's pistol rounds after step 5
};
void PrintTo(const BotCase& c, std::ostream* os) {
  *os << (c.bot ? "player 1 a bot" : "player 1 human");
}

class ReplayedShot : public Replay, public ::testing::WithParamInterface<BotCase> {};

// With the bot the recorded shot leaves at step 5, where the bot fired;
// otherwise at step 12 with the human fire requests.
TEST_P(ReplayedShot, FiresWherePlayerOneFiredLive) {
  Start(DemoBytes(Header("open.kmp", GetParam().bot),
                  {{Record(100, 120, 0, 0, world::kEventFired), Record(300, 200, 0)}}));
  world::ReadDemoFrame(game.g);
  world::ApplyReplayControls(game.g);
  EXPECT_EQ(P(1).Ammo[0], GetParam().ammo_after_controls);
  EXPECT_EQ(P(2).Ammo[0], 999);
  world::ApplyReplayFiring(game.g);
  // One round less than 999 in both cases, so the shot is fired once and not repeated by the later
  // step.
  EXPECT_EQ(P(1).Ammo[0], 998);
  EXPECT_EQ(P(2).Ammo[0], 999);
}

INSTANTIATE_TEST_SUITE_P(Bot, ReplayedShot, ::testing::Values(BotCase{1, 998}, BotCase{0, 999}));

TEST_F(Replay, ReplayStartStopsARecordingInProgress) {
  game.g.MatchActive = 1;
  game.g.demo.RecordingName = "live";
  game.g.menu.RecordDemoName = "live";
  // The live recording holds only its 639-byte start at this point.
  world::CreateDemoFile(game.g);
  ASSERT_NE(game.g.demo.file, nullptr);
  Start(DemoBytes(Header("open.kmp"), {{Record(100, 120, 0), Record(300, 200, 0)}}));
  EXPECT_TRUE(game.g.demo.RecordingName.empty());
  EXPECT_TRUE(game.g.menu.RecordDemoName.empty());
  EXPECT_EQ(game.dir.Read("demos/live.kdm").size(), 639u);
  app::TimeTimer(game.g);
  // A tick that still recorded would have added 20 bytes. The position check below proves that the
  // tick did apply a frame.
  EXPECT_EQ(game.dir.Read("demos/live.kdm").size(), 639u);
  EXPECT_EQ(P(1).x, 100);
}

}  // namespace
