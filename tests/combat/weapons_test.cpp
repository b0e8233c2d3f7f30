// The fire routine, traced shots, the railgun, launching and the weapon
// change.
#include "game/combat/weapons.h"

#include "combat_fixture.h"
#include "game/combat/frame_steps.h"

namespace combat_test {
namespace {

using Weapons = CombatFixture;

// One row of FireRoutineOrder: the counters set before a single FirePlayer1 call and what that
// call must leave behind. Counters a row does not list are neither set nor checked.
struct FireCase {
  const char* name;
  int weapon;
  std::vector<std::pair<int, int>> ammo;  // (counter, value)
  std::vector<std::string> sounds;
  int cooldown;
  // Counters may go below zero, because a weapon that draws on two takes the same amount from
  // both. The BFG takes 50, so 10 and 50 become -40 and 0.
  std::vector<std::pair<int, int>> ammo_after;
  int fire_delay;
};

// An empty own counter plays noammo and sets FireDelay to 40, but the shot still goes off if the
// partner counter has rounds: weapon 1 with 0 and 5 plays both sounds and ends at -1 and 4. Too
// few rounds in counters that are not empty, such as 49 cells for the BFG, refuse the shot with no
// sound, cost or cooldown.
TEST_F(Weapons, FireRoutineOrder) {
  const FireCase cases[] = {
      {"shotgun on the partner counter",
       1,
       {{1, 0}, {2, 5}},
       {"noammo", "weapon1"},
       40,
       {{1, -1}, {2, 4}},
       40},
      {"super shotgun with 1 and 1", 2, {{1, 1}, {2, 1}}, {}, 0, {{1, 1}, {2, 1}}, 0},
      {"chaingun on the partner counter",
       4,
       {{3, 5}, {4, 0}},
       {"noammo", "weapon4"},
       3,
       {{3, 4}, {4, -1}},
       40},
      {"BFG with 49 cells", 9, {{7, 49}, {9, 49}}, {}, 0, {{7, 49}, {9, 49}}, 0},
      {"BFG with 50 cells", 9, {{7, 10}, {9, 50}}, {"weapon9"}, 200, {{7, -40}, {9, 0}}, 0},
      {"hb gun takes cells too", 7, {{7, 3}, {9, 0}}, {"weapon7"}, 4, {{7, 2}, {9, -1}}, 0},
      {"empty rocket launcher", 6, {{6, 0}}, {"noammo"}, 0, {{6, 0}}, 40},
      {"railgun", 8, {{8, 2}}, {"weapon8"}, 120, {{8, 1}}, 0},
  };
  for (const FireCase& c : cases) {
    SCOPED_TRACE(c.name);
    world::Tplayer& s = PlacePlayer(1, 20, 100, 90);
    PlacePlayer(2, 300, 200, 270);  // out of every trace
    s.CurrentWeapon = static_cast<uint8_t>(c.weapon);
    for (auto [k, v] : c.ammo) s.Ammo[k] = v;
    std::fill(std::begin(g.combat.WeaponCooldown1), std::end(g.combat.WeaponCooldown1), 0);
    Played().clear();
    combat::FirePlayer1(g);
    EXPECT_EQ(Played(), c.sounds);
    EXPECT_EQ(g.combat.WeaponCooldown1[c.weapon], c.cooldown);
    for (auto [k, v] : c.ammo_after) EXPECT_EQ(s.Ammo[k], v) << "ammo " << k;
    EXPECT_EQ(s.FireDelay, c.fire_delay);
    EXPECT_TRUE(g.world.EventFlags1 & world::kEventFired);
  }
}

// The first shot takes one round (999 to 998) and starts a cooldown of 30, which thirty countdown
// calls bring to 0. The next bullet lands in slot 2 because nothing has released the one in slot
// 1.
TEST_F(Weapons, CooldownBlocksSilently) {
  combat::FirePlayer1(g);
  EXPECT_EQ(P(1).Ammo[0], 998);
  EXPECT_EQ(g.combat.PistolPool.used[1], 1);
  combat::FirePlayer1(g);
  EXPECT_EQ(P(1).Ammo[0], 998);
  EXPECT_EQ(g.combat.PistolPool.used[2], 0);
  EXPECT_EQ(Played().size(), 1u);
  for (int f = 0; f < 30; ++f) combat::CountDownCombat(g);
  combat::FirePlayer1(g);
  EXPECT_EQ(g.combat.PistolPool.used[2], 1);
}

// The event bit does not depend on the shooter being alive, so a dead player's shot is still
// flagged, on that player's side only, while no round is spent.
TEST_F(Weapons, DeadShooterOnlySetsTheEventBit) {
  P(2).Alive = 0;
  combat::FirePlayer2(g);
  EXPECT_EQ(g.world.EventFlags2, world::kEventFired);
  EXPECT_EQ(g.world.EventFlags1, 0);
  EXPECT_TRUE(Played().empty());
  EXPECT_EQ(P(2).Ammo[0], 999);
}

// An empty weapon starts no cooldown, so FireDelay alone spaces the complaints: the one on frame 0
// sets it to 40, and the countdown on frames 1 to 40 brings it back to 0.
TEST_F(Weapons, EmptyWeaponComplainsEveryFortyFrames) {
  P(1).Ammo[0] = 0;
  for (int frame = 0; frame <= 80; ++frame) {
    if (P(1).FireDelay > 0) --P(1).FireDelay;  // the frame loop's countdown
    if (P(1).FireDelay == 0) combat::FirePlayer1(g);
  }
  EXPECT_EQ(CountPlayed("noammo"), 3);  // frames 0, 40 and 80
}

TEST_F(Weapons, FullPoolStillTakesAmmoAndCooldown) {
  for (int s = 1; s <= 20; ++s) g.combat.PistolPool.used[s] = 1;
  combat::FirePlayer1(g);
  EXPECT_EQ(P(1).Ammo[0], 998);
  EXPECT_EQ(g.combat.WeaponCooldown1[0], 30);
  EXPECT_EQ(CountPlayed("weapon0"), 1);
  for (int s = 1; s <= 20; ++s) EXPECT_FALSE(g.combat.PistolPool.object[s]);
}

// A rocket starts 20 ahead of the owner's centre, a bullet at the centre itself. The fractions pin
// the rounding: 200.5 goes to the even 200 and gives 220, where rounding halves up would give 221.
TEST_F(Weapons, LaunchPositions) {
  world::Tplayer& s = PlacePlayer(1, 100.4, 50.6, 90);
  s.CurrentWeapon = 6;
  s.Ammo[6] = 1;
  combat::FirePlayer1(g);
  ASSERT_EQ(g.combat.RocketPool.used[1], 1);
  const combat::Trocket& r = *g.combat.RocketPool.object[1];
  EXPECT_EQ(r.x, 140);  // rnd(20) + rnd(100.4) + 20
  EXPECT_EQ(r.y, 71);   // rnd(0) + rnd(50.6) + 20
  EXPECT_EQ(r.angle, 90);
  EXPECT_EQ(r.owner, 1);
  EXPECT_EQ(r.slot, 1);

  PlacePlayer(2, 200.5, 151.5, 0);
  combat::FirePlayer2(g);
  ASSERT_EQ(g.combat.PistolPool.used[1], 1);
  const combat::Tpistolammo& b = *g.combat.PistolPool.object[1];
  EXPECT_EQ(b.ix, 220);  // rnd(200.5) = 200, the centre, halves to even
  EXPECT_EQ(b.iy, 172);  // rnd(151.5) = 152
  EXPECT_EQ(b.owner, 2);
}

// The bullet runs along y = 120 (angle 90 is exactly horizontal); the box
// is hit only when that line lies strictly inside it.
TEST_F(Weapons, TraceOnTheBoxEdgeMisses) {
  // A box is 40 high: at 80 it spans 80..120 and merely touches the line, at 81 it reaches 121 and
  // is hit. PlacePlayer has to restore full health, as the third case expects 100 after the second
  // left 94.
  struct Case {
    double box_y;
    bool hit;
  } cases[] = {{120, false}, {119, true}, {80, false}, {81, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box_y);
    world::Tplayer& s = PlacePlayer(1, 0, 100, 90);
    PlacePlayer(2, 200, c.box_y, 270);
    s.CurrentWeapon = 3;
    s.Ammo[3] = s.Ammo[4] = 10;
    // The shot advances SpreadIndex before reading the table, so the entry to set is the next one;
    // 15 means no turn.
    g.world.SpreadTable[g.world.SpreadIndex + 1] = 15;
    g.combat.WeaponCooldown1[3] = 0;
    combat::FirePlayer1(g);
    EXPECT_EQ(P(2).Health, c.hit ? 94 : 100);
  }
}

TEST_F(Weapons, SpreadFollowsTheTable) {
  // A box just above the line: only a bullet turned up (entry 0, -1.5
  // degrees) reaches it.
  world::Tplayer& s = PlacePlayer(1, 0, 30, 90);  // centre (20, 50)
  // The box begins 130 from the centre, where 1.5 degrees upwards has lifted the bullet by about
  // 3.4, from y 50 to 46.6. A straight bullet stays at 50, just under the box.
  PlacePlayer(2, 150, 9, 270);                    // box y 9..49
  s.CurrentWeapon = 3;
  s.Ammo[3] = s.Ammo[4] = 10;
  g.world.SpreadTable[1] = 30;
  g.world.SpreadTable[2] = 15;
  g.world.SpreadTable[3] = 0;
  for (int shot = 0; shot < 3; ++shot) {
    g.combat.WeaponCooldown1[3] = 0;
    combat::FirePlayer1(g);
  }
  EXPECT_EQ(g.world.SpreadIndex, 3);
  EXPECT_EQ(P(2).Health, 94);
  // Entry 100 is the last one: the next shot wraps to 0 and reads the entry set below, so a second
  // hit takes 94 down to 88.
  g.world.SpreadIndex = 100;
  g.world.SpreadTable[0] = 0;
  g.combat.WeaponCooldown1[3] = 0;
  combat::FirePlayer1(g);
  EXPECT_EQ(g.world.SpreadIndex, 0);
  EXPECT_EQ(P(2).Health, 88);
}

TEST_F(Weapons, ShotgunStopsAtTheOpponentAndPuffs) {
  world::Tplayer& s = PlacePlayer(1, 20, 100, 90);
  PlacePlayer(2, 60, 100, 270);  // right in front: all five pellets hit
  s.CurrentWeapon = 1;
  s.Ammo[1] = s.Ammo[2] = 10;
  combat::FirePlayer1(g);
  EXPECT_EQ(P(2).Health, 55);
  int puffs = 0;
  for (const auto& p : g.combat.Puffs) {
    if (!p.active) continue;
    ++puffs;
    EXPECT_GE(p.kind, 1);
    EXPECT_LE(p.kind, 10);
    EXPECT_LT(p.x, 100);  // stopped inside the box, not at the map edge
  }
  EXPECT_EQ(puffs, 5);
}

// The line crosses the whole width of the opponent's box but deals its 100 once; starting from 250
// leaves room for a second hit to show. The trail starts 20 ahead of the centre, at 40 + 20 = 60,
// and is kept per shooter.
TEST_F(Weapons, RailgunHitsOnceAndRunsToTheEdge) {
  world::Tplayer& s = PlacePlayer(2, 20, 100, 90);
  PlacePlayer(1, 200, 100, 0).Health = 250;
  s.CurrentWeapon = 8;
  s.Ammo[8] = 1;
  combat::FirePlayer2(g);
  EXPECT_EQ(P(1).Health, 150);
  const combat::RailTrail& t = g.combat.RailTrail2;
  EXPECT_EQ(t.counter, 50);
  EXPECT_EQ(t.x1, 60);
  EXPECT_EQ(t.y1, 120);
  EXPECT_EQ(t.x2, 400);  // first point past Width - 1
  EXPECT_EQ(t.y2, 120);
  EXPECT_EQ(g.combat.RailTrail1.counter, 0);
  for (const auto& p : g.combat.Puffs) EXPECT_EQ(p.active, 0);
}

TEST_F(Weapons, RailgunThroughTheOpponentIntoAWall) {
  SKIP_WITHOUT_WALLS();
  SetWall(300, 0, 399, 299);
  world::Tplayer& s = PlacePlayer(1, 20, 100, 90);
  PlacePlayer(2, 200, 100, 0).Health = 250;
  s.CurrentWeapon = 8;
  s.Ammo[8] = 1;
  combat::FirePlayer1(g);
  EXPECT_EQ(P(2).Health, 150);
  EXPECT_EQ(g.combat.RailTrail1.x2, 300);
}

TEST_F(Weapons, TraceStopsAtAWall) {
  SKIP_WITHOUT_WALLS();
  SetWall(150, 0, 160, 299);
  world::Tplayer& s = PlacePlayer(1, 0, 100, 90);
  PlacePlayer(2, 200, 100, 0);
  s.CurrentWeapon = 3;
  s.Ammo[3] = s.Ammo[4] = 10;
  // A level bullet makes the stopping point exact. The trace does not test every pixel, so it
  // passes 150 and 151, and the puff sits 4 before the stop: 152 - 4 = 148.
  g.world.SpreadTable[1] = 15;
  combat::FirePlayer1(g);
  EXPECT_EQ(P(2).Health, 100);
  EXPECT_EQ(g.combat.Puffs[0].x, 148);  // stopped at x = 152, the first wall point
}

// The search starts after the current weapon, wraps round and may come back to it, which still
// sets FireDelay to 27. Any rounds at all will do, so the BFG is chosen with 10 cells although it
// needs 50 to fire. Finding nothing, or being dead, leaves weapon and delay alone.
TEST_F(Weapons, NextWeaponSearch) {
  struct Case {
    const char* name;
    int current;
    std::vector<int> owned;  // with 10 rounds each unless listed in empty
    std::vector<int> empty;
    int alive;
    int expected, fire_delay;
  } cases[] = {
      {"next owned", 0, {3, 5}, {}, 1, 3, 27},
      {"skips empty", 0, {3, 5}, {3}, 1, 5, 27},
      {"wraps to 0", 5, {3, 5}, {}, 1, 0, 27},
      {"only itself", 0, {}, {}, 1, 0, 27},
      {"BFG with a few cells", 8, {8, 9}, {}, 1, 9, 27},
      {"nothing at all", 3, {3}, {0, 3}, 1, 3, 0},
      {"dead", 0, {3}, {}, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    world::Tplayer& p = PlacePlayer(1, 20, 100, 90);
    p.CurrentWeapon = static_cast<uint8_t>(c.current);
    p.Alive = static_cast<uint8_t>(c.alive);
    for (int w : c.owned) {
      p.OwnedWeapons[w] = 1;
      p.Ammo[w] = 10;
    }
    for (int w : c.empty) p.Ammo[w] = 0;
    combat::NextWeapon1(g);
    EXPECT_EQ(p.CurrentWeapon, c.expected);
    EXPECT_EQ(p.FireDelay, c.fire_delay);
  }
}

// There are 40 puff records, so the 41st puff is dropped and the last record keeps its 39. Blood
// has records of its own and does not take the freed puff.
TEST_F(Weapons, ParticlesTakeTheFirstFreeRecord) {
  for (int i = 0; i < 41; ++i) combat::SpawnPuff(g, i, i, 1);
  EXPECT_EQ(g.combat.Puffs[39].x, 39);
  g.combat.Puffs[5].active = 0;
  combat::SpawnBlood(g, 7, 8, 2);
  combat::SpawnPuff(g, 77, 88, 3);
  EXPECT_EQ(g.combat.Puffs[5].x, 77);
  EXPECT_EQ(g.combat.Puffs[5].age, 0);
  EXPECT_EQ(g.combat.BloodDrops[0].kind, 2);
}

// A puff goes out when its age reaches 14 and a blood drop at 25, so each is checked one call
// before and on that call. Cooldowns and trail counters stop at 0 however many calls follow.
TEST_F(Weapons, CountDownAgesAndSwitchesOff) {
  combat::SpawnPuff(g, 1, 1, 1);
  combat::SpawnBlood(g, 1, 1, 1);
  g.combat.WeaponCooldown2[8] = 2;
  g.combat.RailTrail1.counter = 1;
  for (int f = 0; f < 13; ++f) combat::CountDownCombat(g);
  EXPECT_EQ(g.combat.Puffs[0].active, 1);  // age 13
  EXPECT_EQ(g.combat.WeaponCooldown2[8], 0);
  EXPECT_EQ(g.combat.RailTrail1.counter, 0);
  combat::CountDownCombat(g);
  EXPECT_EQ(g.combat.Puffs[0].active, 0);
  for (int f = 0; f < 10; ++f) combat::CountDownCombat(g);
  EXPECT_EQ(g.combat.BloodDrops[0].active, 1);  // age 24
  combat::CountDownCombat(g);
  EXPECT_EQ(g.combat.BloodDrops[0].active, 0);
}

TEST_F(Weapons, ClearForNewMatchKeepsCooldowns) {
  P(1).CurrentWeapon = 6;
  P(1).Ammo[6] = 1;
  combat::FirePlayer1(g);
  combat::SpawnPuff(g, 1, 1, 1);
  // Set after the shot, because firing writes this entry itself; the 9 must outlast the clearing.
  g.combat.WeaponCooldown1[6] = 9;
  g.combat.RailTrail2.counter = 7;
  combat::ClearCombatForNewMatch(g);
  EXPECT_EQ(g.combat.RocketPool.used[1], 0);
  EXPECT_EQ(g.combat.Puffs[0].active, 0);
  EXPECT_EQ(g.combat.RailTrail2.counter, 0);
  EXPECT_EQ(g.combat.WeaponCooldown1[6], 9);
}

}  // namespace
}  // namespace combat_test
