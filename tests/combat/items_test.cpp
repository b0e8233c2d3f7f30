// Pick-ups: conditions, effects, respawn timers, dropped weapons and the
// order of the sample cells.
#include "game/world/items.h"

#include "combat_fixture.h"

namespace combat_test {
namespace {

// A player at (100, 100) samples the cells (5,5), (6,6), (5,6), (6,5),
// (5,6), (6,6), (6,5), (6,6), in that order.
class Items : public CombatFixture {
 protected:
  // Player 2 stands well apart, so the cells around (100, 100) belong to player 1 alone.
  Items() {
    PlacePlayer(1, 100, 100, 0);
    PlacePlayer(2, 300, 200, 0);
  }
  // The reference points into the current map and dies when MakeMap replaces it.
  world::ItemCell& Cell(int i, int j) { return g.world.map->Items[i][j]; }
};

// One item offered to one player. back_after is the cell's RespawnTimer after the call; 0 means
// the item was refused, and then sound is nullptr.
struct PickupCase {
  const char* name;
  int kind;
  int health, armor;
  bool taken;
  int health_after, armor_after;
  int back_after;
  const char* sound;
};

// Limited items are refused at their limit and cut to it when taken just below: mega health turns
// 249 into 250, heavy armour 199 into 200. Shard and bonus add 2 whatever the player has.
TEST_F(Items, ConditionsEffectsAndTimers) {
  const PickupCase cases[] = {
      {"light armour at 100", 17, 100, 100, false, 100, 100, 0, nullptr},
      {"light armour at 99", 17, 100, 99, true, 100, 100, 800, "armor25"},
      {"medium armour caps at 100", 18, 100, 80, true, 100, 100, 800, "armor25"},
      {"heavy armour at 199", 19, 100, 199, true, 100, 200, 1600, "armor100"},
      {"heavy armour at 200", 19, 100, 200, false, 100, 200, 0, nullptr},
      {"shard has no limit", 16, 100, 300, true, 100, 302, 800, "armor5"},
      {"bonus has no limit", 20, 300, 0, true, 302, 0, 800, "health5"},
      {"small health at 100", 21, 100, 0, false, 100, 0, 0, nullptr},
      {"large health caps", 22, 90, 0, true, 100, 0, 800, "health25"},
      {"mega at 249", 23, 249, 0, true, 250, 0, 1600, "mhealth"},
      {"mega at 250", 23, 250, 0, false, 250, 0, 0, nullptr},
      {"kind 26 never", 26, 50, 0, false, 50, 0, 0, nullptr},
  };
  for (const PickupCase& c : cases) {
    SCOPED_TRACE(c.name);
    world::Tplayer& p = PlacePlayer(1, 100, 100, 0);
    p.Health = static_cast<int16_t>(c.health);
    p.Armor = c.armor;
    // This also zeroes the timer, which the previous case may have left running and which would
    // block the pick-up.
    Cell(5, 5) = {static_cast<int16_t>(c.kind), 0};
    Played().clear();
    world::RunPickups(g, p);
    EXPECT_EQ(p.Health, c.health_after);
    EXPECT_EQ(p.Armor, c.armor_after);
    EXPECT_EQ(Cell(5, 5).RespawnTimer, c.back_after);
    // A placed item keeps its kind while it is away; only the timer hides it.
    EXPECT_EQ(Cell(5, 5).Kind, c.kind);
    if (c.taken)
      EXPECT_EQ(Played(), std::vector<std::string>{c.sound});
    else
      EXPECT_TRUE(Played().empty());
  }
}

// One call takes all three cells. Kind 29 fills ammunition even for weapons not owned, so Ammo[2]
// is 20 while OwnedWeapons[2] stays 0, and no pick-up changes the weapon in hand.
TEST_F(Items, WeaponsAndAmmunition) {
  world::Tplayer& p = P(1);
  p.CurrentWeapon = 0;
  Cell(5, 5) = {9, 0};   // BFG
  Cell(6, 6) = {1, 0};   // shotgun
  Cell(5, 6) = {29, 0};  // everything
  world::RunPickups(g, p);
  EXPECT_EQ(p.CurrentWeapon, 0);
  EXPECT_EQ(p.OwnedWeapons[9], 1);
  EXPECT_EQ(p.OwnedWeapons[1], 1);
  EXPECT_EQ(p.OwnedWeapons[2], 0);
  const int expected[10] = {999, 20, 20, 50, 50, 5, 5, 100, 10, 100};
  for (int k = 0; k < 10; ++k) EXPECT_EQ(p.Ammo[k], expected[k]) << k;
  EXPECT_EQ(Cell(5, 5).RespawnTimer, 2400);
  EXPECT_EQ(Cell(6, 6).RespawnTimer, 800);
  EXPECT_EQ(Cell(5, 6).RespawnTimer, 1600);
}

// The cell's timer of 2400 is twice the 1200 given to the player.
TEST_F(Items, QuadDamage) {
  Cell(6, 5) = {24, 0};
  world::RunPickups(g, P(1));
  EXPECT_EQ(P(1).QuadTimer, 1200);
  EXPECT_EQ(Cell(6, 5).RespawnTimer, 2400);
}

// Both cells hold kind 3, and the Dropped flag alone tells them apart. Taking the dropped one
// clears kind and flag together, so a later item in that cell does not inherit the flag.
TEST_F(Items, DroppedWeaponVanishesPlacedOneReturns) {
  Cell(5, 5) = {3, 0};
  g.world.map->Dropped[5][5] = 1;
  Cell(6, 6) = {3, 0};
  world::RunPickups(g, P(1));
  EXPECT_EQ(Cell(5, 5).Kind, 0);
  EXPECT_EQ(g.world.map->Dropped[5][5], 0);
  EXPECT_EQ(Cell(6, 6).Kind, 3);
  EXPECT_EQ(Cell(6, 6).RespawnTimer, 800);
  EXPECT_EQ(P(1).Ammo[3], 100);
}

// Cell (6,6) is the second, sixth and eighth sample. The first taking starts its timer, which
// blocks the other two; otherwise health would reach 106.
TEST_F(Items, TakenOnceThoughSampledThrice) {
  Cell(6, 6) = {20, 0};
  world::RunPickups(g, P(1));
  EXPECT_EQ(P(1).Health, 102);
  EXPECT_EQ(CountPlayed("health5"), 1);
}

// The first call wins: 50 + 25 = 75. It leaves the timer running, so the second player finds
// nothing on the same spot.
TEST_F(Items, PlayerOneFirstThenNothingLeft) {
  PlacePlayer(2, 100, 100, 0);
  Cell(5, 5) = {22, 0};
  P(1).Health = P(2).Health = 50;
  world::RunPickups(g, P(1));
  world::RunPickups(g, P(2));
  EXPECT_EQ(P(1).Health, 75);
  EXPECT_EQ(P(2).Health, 50);
}

TEST_F(Items, TwoItemsInSampleOrder) {
  Cell(5, 6) = {16, 0};  // third sample
  Cell(6, 6) = {20, 0};  // second sample
  world::RunPickups(g, P(1));
  // The sounds follow the samples, not the order in which the cells were filled.
  EXPECT_EQ(Played(), (std::vector<std::string>{"health5", "armor5"}));
}

// Each half has one obstacle: first a timer of 1 with a living player, then a timer of 0 with a
// dead one.
TEST_F(Items, CountingDownAndDeadTakeNothing) {
  Cell(5, 5) = {20, 1};
  world::RunPickups(g, P(1));
  EXPECT_EQ(P(1).Health, 100);
  Cell(5, 5).RespawnTimer = 0;
  P(1).Alive = 0;
  world::RunPickups(g, P(1));
  EXPECT_EQ(P(1).Health, 100);
}

}  // namespace
}  // namespace combat_test
