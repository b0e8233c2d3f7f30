// Items through the whole game on the canyon map, which holds every kind:
// player 2 steps onto each item cell in turn, takes it (or not, when its
// condition fails), and steps on it again when it must be back.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "scenario_support.h"

namespace {

using scenario::Dump;
using scenario::Line;
using scenario::RunResult;
using scenario::ScenarioGame;

constexpr int kKeep = -1000;  // the field is not changed by the item

struct Item {
  const char* name;
  int i, j;                 // the item's cell
  std::string before;       // "health 95 armor 0": set just before stepping on
  int owns;                 // weapon it gives, or -1
  std::map<int, int> ammo;  // ammunition added per counter
  int health = kKeep, armor = kKeep, quad = kKeep;  // values after taking it
  int back = 0;  // frames until it is back; 0: it must not be taken
};

// Every kind the game can take, plus the refusals of the conditional ones
// and a decoration that is never taken.  Refusal rows come before the row
// that takes the same item.
const std::vector<Item>& Items() {
  static const std::vector<Item> items = {
      {"shotgun", 6, 6, "", 1, {{1, 10}, {2, 10}}, kKeep, kKeep, kKeep, 800},
      {"super shotgun", 58, 42, "", 2, {{1, 10}, {2, 10}}, kKeep, kKeep, kKeep, 800},
      {"machine gun", 58, 6, "", 3, {{3, 50}, {4, 50}}, kKeep, kKeep, kKeep, 800},
      {"chaingun", 6, 42, "", 4, {{3, 50}, {4, 50}}, kKeep, kKeep, kKeep, 800},
      {"grenade launcher", 32, 6, "", 5, {{5, 5}}, kKeep, kKeep, kKeep, 800},
      {"rocket launcher", 15, 33, "", 6, {{6, 5}}, kKeep, kKeep, kKeep, 800},
      {"hb gun", 32, 42, "", 7, {{7, 50}, {9, 50}}, kKeep, kKeep, kKeep, 800},
      {"railgun", 49, 14, "", 8, {{8, 10}}, kKeep, kKeep, kKeep, 800},
      {"bfg", 6, 24, "", 9, {{7, 50}, {9, 50}}, kKeep, kKeep, kKeep, 2400},
      {"shells", 15, 6, "", -1, {{1, 10}, {2, 10}}, kKeep, kKeep, kKeep, 800},
      {"bullets", 49, 42, "", -1, {{3, 50}, {4, 50}}, kKeep, kKeep, kKeep, 800},
      {"grenades", 49, 6, "", -1, {{5, 5}}, kKeep, kKeep, kKeep, 800},
      {"rockets", 13, 31, "", -1, {{6, 5}}, kKeep, kKeep, kKeep, 800},
      {"cells", 15, 42, "", -1, {{7, 50}, {9, 50}}, kKeep, kKeep, kKeep, 800},
      {"slugs", 47, 12, "", -1, {{8, 10}}, kKeep, kKeep, kKeep, 800},
      {"all ammo",
       58,
       24,
       "",
       -1,
       {{1, 10}, {2, 10}, {3, 50}, {4, 50}, {5, 5}, {6, 5}, {7, 50}, {8, 10}, {9, 50}},
       kKeep,
       kKeep,
       kKeep,
       1600},
      {"shard above any limit", 48, 24, "armor 250", -1, {}, kKeep, 252, kKeep, 800},
      {"light armour refused at 100", 22, 17, "armor 100", -1, {}, kKeep, 100, kKeep, 0},
      {"light armour", 22, 17, "armor 99", -1, {}, kKeep, 100, kKeep, 800},
      {"medium armour", 42, 31, "armor 60", -1, {}, kKeep, 100, kKeep, 800},
      {"heavy armour", 42, 17, "armor 150", -1, {}, kKeep, 200, kKeep, 1600},
      {"health bonus above any limit", 13, 24, "health 250", -1, {}, 252, kKeep, kKeep, 800},
      {"small health", 22, 31, "health 95", -1, {}, 100, kKeep, kKeep, 800},
      {"large health", 32, 12, "health 50", -1, {}, 75, kKeep, kKeep, 800},
      {"mega health refused at 250", 32, 28, "health 250", -1, {}, 250, kKeep, kKeep, 0},
      {"mega health", 32, 28, "health 200", -1, {}, 250, kKeep, kKeep, 1600},
      {"quad damage", 32, 20, "quad 0", -1, {}, kKeep, kKeep, 1200, 2400},
      {"decoration", 4, 32, "", -1, {}, kKeep, kKeep, kKeep, 0},
  };
  return items;
}

// Player 2 stands so that its upper middle sample (x + 20, y + 5) falls in
// the middle of the cell (the centre of the box is never sampled); the
// other samples reach the cells around, which hold no other item.
int PlaceX(const Item& item) { return 20 * item.i - 10; }
int PlaceY(const Item& item) { return 20 * item.j + 5; }
std::string PlaceOn(const Item& item) {
  return "place 2 " + std::to_string(PlaceX(item)) + " " + std::to_string(PlaceY(item)) + " 0";
}
const char* kPark = "place 2 100 380 0";  // open floor, no item in reach

std::vector<std::string> SetLines(const std::string& fields) {
  std::vector<std::string> lines;
  std::istringstream in(fields);
  for (std::string name, value; in >> name >> value;)
    lines.push_back("set 2 " + name + " " + value);
  return lines;
}

struct Timed {
  int64_t frame;
  std::string event;
};

// Visit k happens in frame Visit(k); visits are three frames apart so that
// the second visits (frames Visit(k) + back - 1 .. + back + 1) never share
// a frame either.
int64_t Visit(size_t k) { return 10 + 3 * static_cast<int64_t>(k); }

std::string ItemScript() {
  std::vector<Timed> events = {{0, "start canyon.kmp"}, {0, "place 1 100 300 0"}, {0, kPark}};
  const auto& items = Items();
  for (size_t k = 0; k < items.size(); ++k) {
    const Item& item = items[k];
    const int64_t f = Visit(k);
    for (const std::string& s : SetLines(item.before)) events.push_back({f, s});
    events.push_back({f, PlaceOn(item)});
    events.push_back({f, "dump"});
    events.push_back({f + 1, "dump"});
    events.push_back({f + 1, kPark});
    if (item.back == 0) continue;
    // Stepping on it one frame early finds nothing; in its frame it is back.
    for (const std::string& s : SetLines(item.before)) events.push_back({f + item.back - 1, s});
    events.push_back({f + item.back - 1, PlaceOn(item)});
    events.push_back({f + item.back - 1, "dump"});
    events.push_back({f + item.back, "dump"});
    events.push_back({f + item.back + 1, "dump"});
    events.push_back({f + item.back + 1, kPark});
  }
  std::stable_sort(events.begin(), events.end(),
                   [](const Timed& a, const Timed& b) { return a.frame < b.frame; });
  std::string script;
  for (const Timed& e : events) script += Line(e.frame, e.event);
  return script;
}

// The state after taking the item, from the state before.
void ExpectTaken(const Item& item, const Dump& before, const Dump& after) {
  for (int k = 0; k < 10; ++k) {
    const auto added = item.ammo.find(k);
    const int64_t delta = added == item.ammo.end() ? 0 : added->second;
    EXPECT_EQ(after.PA(2, "ammo", k), before.PA(2, "ammo", k) + delta) << "ammo" << k;
    const int64_t owned = k == item.owns ? 1 : before.PA(2, "owned", k);
    EXPECT_EQ(after.PA(2, "owned", k), owned) << "owned" << k;
  }
  EXPECT_EQ(after.PI(2, "health"), item.health == kKeep ? before.PI(2, "health") : item.health);
  EXPECT_EQ(after.PI(2, "armor"), item.armor == kKeep ? before.PI(2, "armor") : item.armor);
  if (item.quad != kKeep) {
    EXPECT_EQ(after.PI(2, "quad_timer"), item.quad);
  }
  EXPECT_EQ(after.PI(2, "current_weapon"), 0) << "taking a weapon never selects it";
}

void ExpectUnchanged(const Dump& before, const Dump& after) {
  for (int k = 0; k < 10; ++k)
    EXPECT_EQ(after.PA(2, "ammo", k), before.PA(2, "ammo", k)) << "ammo" << k;
  EXPECT_EQ(after.PI(2, "health"), before.PI(2, "health"));
  EXPECT_EQ(after.PI(2, "armor"), before.PI(2, "armor"));
}

TEST(Items, EveryKindIsTakenPerTheTableAndComesBackOnTime) {
  ScenarioGame game;
  RunResult run = game.Play(ItemScript());
  const auto& items = Items();
  for (size_t k = 0; k < items.size(); ++k) {
    const Item& item = items[k];
    SCOPED_TRACE(item.name);
    const int64_t f = Visit(k);
    const Dump& before = run.At(f);
    const Dump& after = run.At(f + 1);
    ASSERT_DOUBLE_EQ(after.P(2, "x"), PlaceX(item)) << "not open floor";
    ASSERT_DOUBLE_EQ(after.P(2, "y"), PlaceY(item)) << "not open floor";
    if (item.back == 0) {
      ExpectUnchanged(before, after);
      continue;
    }
    ExpectTaken(item, before, after);
    // One frame early the cell is still empty...
    ExpectUnchanged(run.At(f + item.back - 1), run.At(f + item.back));
    // ...and in the frame the timer runs out it is taken again.
    ExpectTaken(item, run.At(f + item.back), run.At(f + item.back + 1));
  }
}

// Walking (not placed): player 2 walks right along a row holding two
// health bonuses and takes both on the way, one at a time.
TEST(Items, WalkingOverItemsTakesThem) {
  ScenarioGame game;
  std::string s =
      Line(0, "start canyon.kmp") + Line(0, "place 1 100 300 0") + Line(0, "place 2 200 470 90");
  s +=
      Line(1, "key 38 down") + scenario::DumpEach(1, 41) + Line(41, "key 38 up") + Line(42, "dump");
  RunResult run = game.Play(s);
  EXPECT_EQ(run.At(1).PI(2, "health"), 100);
  EXPECT_EQ(run.At(42).PI(2, "health"), 104);
  EXPECT_DOUBLE_EQ(run.At(42).P(2, "x"), 200 + 4 * 40);
  EXPECT_DOUBLE_EQ(run.At(42).P(2, "y"), 470);
  // The two bonuses are taken in different frames, the first one first.
  int64_t first = -1, second = -1;
  for (const Dump& d : run.dumps) {
    if (first < 0 && d.PI(2, "health") == 102) first = d["frame"];
    if (second < 0 && d.PI(2, "health") == 104) second = d["frame"];
  }
  ASSERT_GT(first, 0);
  EXPECT_GT(second, first + 5);
  EXPECT_EQ(run.At(42).PI(2, "walking"), 0);
}

// A player killed holding the machine gun drops it in the cell under its
// centre; the other player takes it there once, and it never comes back.
TEST(Items, ADroppedWeaponIsTakenOnceAndDoesNotRespawn) {
  ScenarioGame game;
  std::string s =
      Line(0, "start arena.kmp") + Line(1, "place 1 60 395 90") + Line(1, "place 2 500 395 270");
  s += Line(1, "set 1 weapon 8") + Line(1, "set 1 owned8 1") + Line(1, "set 1 ammo8 5");
  s += Line(1, "set 2 weapon 3") + Line(1, "set 2 owned3 1") + Line(1, "set 2 ammo3 20");
  s += Line(2, "key 74 down") + Line(3, "key 74 up");
  // Player 2 dies in frame 2; its centre (520, 415) lies in cell (26, 20).
  // Player 1 steps there after the corpse has gone (respawn at 120).
  const int64_t take = 130;
  s += Line(take, "dump") + Line(take, "place 1 510 405 90") + Line(take + 1, "dump");
  s += Line(take + 1, "place 1 60 395 90");
  s += Line(take + 799, "place 1 510 405 90") + Line(take + 800, "dump") + Line(take + 801, "dump");
  RunResult run = game.Play(s);
  EXPECT_EQ(run.At(take)["deaths2"], 1);
  const Dump& before = run.At(take);
  const Dump& after = run.At(take + 1);
  EXPECT_EQ(before.PA(1, "owned", 3), 0);
  EXPECT_EQ(after.PA(1, "owned", 3), 1);
  EXPECT_EQ(after.PA(1, "ammo", 3), before.PA(1, "ammo", 3) + 50);
  EXPECT_EQ(after.PA(1, "ammo", 4), before.PA(1, "ammo", 4) + 50);
  // A placed weapon would be back after 800 frames; this one is gone.
  for (int64_t f : {take + 800, take + 801}) {
    EXPECT_EQ(run.At(f).PA(1, "ammo", 3), after.PA(1, "ammo", 3));
    EXPECT_EQ(run.At(f).PA(1, "ammo", 4), after.PA(1, "ammo", 4));
  }
}

}  // namespace
