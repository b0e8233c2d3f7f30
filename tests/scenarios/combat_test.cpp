// Combat through the whole game: a kill by every weapon kind, fired by the
// player's own fire control (player 1's key, player 2's mouse button), and
// a frag limit ending the match in the frame order of the frame loop.
#include <gtest/gtest.h>

#include <climits>
#include <utility>

#include "scenario_support.h"

namespace {

using scenario::Dump;
using scenario::Line;
using scenario::RunResult;
using scenario::ScenarioGame;

// Both players stand on the open floor of the arena's lower corridor,
// facing each other (player 1 left, facing right).
constexpr int kRowY = 395;

struct Kill {
  const char* name;
  int weapon;
  int shooter;
  int x1, x2;                        // player 1's and player 2's x
  std::vector<std::string> loadout;  // "field value" set on the shooter
  int victim_health;
  int health_after;                             // exact, or INT_MIN: any value at or below 0
  std::vector<std::pair<int, int>> ammo_after;  // (weapon, count) of the shooter
};
void PrintTo(const Kill& c, std::ostream* os) { *os << c.name; }

std::string KillScript(const Kill& k) {
  std::string s = Line(0, "start arena.kmp");
  s += Line(1, "place 1 " + std::to_string(k.x1) + " " + std::to_string(kRowY) + " 90");
  s += Line(1, "place 2 " + std::to_string(k.x2) + " " + std::to_string(kRowY) + " 270");
  const std::string shooter = std::to_string(k.shooter);
  const std::string victim = std::to_string(3 - k.shooter);
  s += Line(1, "set " + shooter + " weapon " + std::to_string(k.weapon));
  s += Line(1, "set " + shooter + " owned" + std::to_string(k.weapon) + " 1");
  for (const std::string& field : k.loadout) s += Line(1, "set " + shooter + " " + field);
  s += Line(1, "set " + victim + " health " + std::to_string(k.victim_health));
  s += Line(2, "dump");
  // One fire request: the control is held for exactly frame 2.
  s += Line(2, k.shooter == 1 ? "key 74 down" : "mouse left down");
  s += Line(3, k.shooter == 1 ? "key 74 up" : "mouse left up");
  s += scenario::DumpEach(3, 230);
  return s;
}

class KillByWeapon : public ::testing::TestWithParam<Kill> {};

TEST_P(KillByWeapon, VictimDiesAndTheShooterScores) {
  const Kill& k = GetParam();
  const int s = k.shooter, v = 3 - k.shooter;
  ScenarioGame game;
  RunResult run = game.Play(KillScript(k));

  const Dump& before = run.At(2);
  ASSERT_EQ(before.PI(v, "alive"), 1);
  ASSERT_EQ(before.PI(v, "health"), k.victim_health);
  ASSERT_EQ(before.PI(s, "current_weapon"), k.weapon);

  const Dump* death = nullptr;
  for (const Dump& d : run.dumps)
    if (d["frame"] > 2 && d.PI(v, "alive") == 0) {
      death = &d;
      break;
    }
  ASSERT_NE(death, nullptr) << "the victim never died; last: " << run.Last().Json();
  if (k.health_after == INT_MIN)
    EXPECT_LE(death->PI(v, "health"), 0);
  else
    EXPECT_EQ(death->PI(v, "health"), k.health_after);
  EXPECT_EQ((*death)["frags" + std::to_string(s)], 1);
  EXPECT_EQ((*death)["frags" + std::to_string(v)], 0);
  EXPECT_EQ((*death)["deaths" + std::to_string(v)], 1);
  EXPECT_EQ((*death)["deaths" + std::to_string(s)], 0);
  EXPECT_EQ(death->PI(s, "health"), 100) << "the shooter hurt itself";
  EXPECT_EQ((*death)["game_state"], game::gsMatch);
  for (auto [weapon, count] : k.ammo_after)
    EXPECT_EQ(death->PA(s, "ammo", weapon), count) << "ammo" << weapon;
  // One request fires once: nothing more is spent afterwards.
  for (auto [weapon, count] : k.ammo_after) EXPECT_EQ(run.Last().PA(s, "ammo", weapon), count);
}

INSTANTIATE_TEST_SUITE_P(
    EveryWeapon, KillByWeapon,
    ::testing::Values(
        Kill{"pistol", 0, 1, 60, 500, {}, 10, 0, {{0, 998}}},
        Kill{"shotgun", 1, 2, 60, 260, {"ammo1 10", "ammo2 10"}, 45, 0, {{1, 9}, {2, 9}}},
        Kill{"super_shotgun", 2, 1, 60, 220, {"ammo1 10", "ammo2 10"}, 90, 0, {{1, 8}, {2, 8}}},
        Kill{"machine_gun", 3, 1, 60, 500, {"ammo3 10", "ammo4 10"}, 6, 0, {{3, 9}, {4, 9}}},
        Kill{"chaingun", 4, 2, 60, 500, {"ammo3 10", "ammo4 10"}, 6, 0, {{3, 9}, {4, 9}}},
        Kill{"grenade", 5, 1, 60, 220, {"ammo5 5"}, 100, INT_MIN, {{5, 4}}},
        Kill{"rocket", 6, 2, 60, 500, {"ammo6 5"}, 60, INT_MIN, {{6, 4}}},
        Kill{"hb_gun", 7, 1, 60, 500, {"ammo7 10", "ammo9 10"}, 15, 0, {{7, 9}, {9, 9}}},
        Kill{"railgun", 8, 2, 60, 500, {"ammo8 5"}, 100, 0, {{8, 4}}},
        Kill{"bfg", 9, 1, 60, 500, {"ammo7 60", "ammo9 60"}, 100, INT_MIN, {{7, 10}, {9, 10}}},
        Kill{"quad_machine_gun",
             3,
             1,
             60,
             500,
             {"ammo3 10", "ammo4 10", "quad 100"},
             24,
             0,
             {{3, 9}}}),
    [](const ::testing::TestParamInfo<Kill>& info) { return std::string(info.param.name); });

// Armour takes two thirds of a rail hit: the victim lives on.
TEST(Combat, ArmourSavesFromARailHit) {
  ScenarioGame game;
  std::string s =
      Line(0, "start arena.kmp") + Line(1, "place 1 60 395 90") + Line(1, "place 2 500 395 270");
  s += Line(1, "set 1 weapon 8") + Line(1, "set 1 owned8 1") + Line(1, "set 1 ammo8 5");
  s += Line(1, "set 2 armor 100") + Line(2, "key 74 down") + Line(3, "key 74 up") + Line(4, "dump");
  RunResult run = game.Play(s);
  const Dump& d = run.At(4);
  EXPECT_EQ(d.PI(2, "alive"), 1);
  EXPECT_EQ(d.PI(2, "health"), 67);
  EXPECT_EQ(d.PI(2, "armor"), 34);
  EXPECT_EQ(d["frags1"], 0);
}

// One rocket at close range kills both: the opponent first (the owner's
// frag), then the owner (its frag taken back); both deaths count.
TEST(Combat, OneRocketKillsBothPlayers) {
  ScenarioGame game;
  std::string s =
      Line(0, "start arena.kmp") + Line(1, "place 1 60 395 90") + Line(1, "place 2 110 395 270");
  s += Line(1, "set 1 weapon 6") + Line(1, "set 1 owned6 1") + Line(1, "set 1 ammo6 5");
  s += Line(1, "set 1 health 20") + Line(1, "set 2 health 20");
  s += Line(2, "key 74 down") + Line(3, "key 74 up") + Line(10, "dump");
  RunResult run = game.Play(s);
  const Dump& d = run.At(10);
  EXPECT_EQ(d.PI(1, "alive"), 0);
  EXPECT_EQ(d.PI(2, "alive"), 0);
  EXPECT_EQ(d["frags1"], 0);
  EXPECT_EQ(d["frags2"], 0);
  EXPECT_EQ(d["deaths1"], 1);
  EXPECT_EQ(d["deaths2"], 1);
}

// With a frag limit of 1 the frag is scored in frame 2; the limit test at the start of
// frame 3 ends the match, frame 3 still runs as a match frame (player 1
// walks its 4 pixels), and from frame 4 on the statistics screen stands.
TEST(Combat, FragLimitEndsTheMatchAtTheStartOfTheNextFrame) {
  ScenarioGame game;
  std::string s = Line(0, "start arena.kmp") + Line(1, "console fraglimit 1");
  s += Line(1, "place 1 60 395 90") + Line(1, "place 2 500 395 270");
  s += Line(1, "set 1 weapon 8") + Line(1, "set 1 owned8 1") + Line(1, "set 1 ammo8 5");
  s += Line(2, "key 74 down") + Line(3, "key 74 up");
  s += Line(3, "dump") + Line(3, "key 87 down");
  s += Line(4, "dump") + Line(5, "dump") + Line(5, "key 87 up");
  // F1 after a limit does nothing; Esc goes to the main menu, where Esc
  // has no match to return to.
  s += scenario::Tap(6, scenario::kF1) + Line(7, "dump");
  s += scenario::Tap(7, scenario::kEsc) + Line(8, "dump");
  s += scenario::Tap(8, scenario::kEsc) + Line(9, "dump");
  RunResult run = game.Play(s);

  const Dump& scored = run.At(3);
  EXPECT_EQ(scored["frags1"], 1);
  EXPECT_EQ(scored["game_state"], game::gsMatch);
  EXPECT_EQ(scored["match_active"], 1);
  EXPECT_EQ(scored["match_frames"], 3);

  const Dump& ended = run.At(4);
  EXPECT_EQ(ended["game_state"], game::gsStatistics);
  EXPECT_EQ(ended["match_active"], 0);
  EXPECT_EQ(ended["match_frames"], 4);
  EXPECT_DOUBLE_EQ(ended.P(1, "x"), 64) << "the ending frame did not run its controls";

  const Dump& still = run.At(5);
  EXPECT_EQ(still["match_frames"], 4);
  EXPECT_DOUBLE_EQ(still.P(1, "x"), 64) << "the world moved on the statistics screen";

  EXPECT_EQ(run.At(7)["game_state"], game::gsStatistics);
  EXPECT_EQ(run.At(8)["game_state"], game::gsMainMenu);
  EXPECT_EQ(run.At(9)["game_state"], game::gsMainMenu);
  EXPECT_EQ(run.At(9)["match_frames"], 4);
}

}  // namespace
