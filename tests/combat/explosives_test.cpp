// Rockets and grenades: splash damage, corpse bursting, the fuse and the
// edge and wall bounces.
#include "combat_fixture.h"
#include "game/combat/bounce.h"
#include "game/combat/frame_steps.h"
#include "game/combat/projectiles.h"

namespace combat_test {
namespace {

// A larger map with both players parked low down, over 400 from the blast point (500, 300), so
// that a test moves in only those it needs. Angles are in degrees clockwise from up: 0 lowers y
// and 90 raises x.
class Explosives : public CombatFixture {
 protected:
  // The base constructor has already built a 400 by 300 map and two players; these calls replace
  // them, so references taken earlier would dangle.
  Explosives() {
    MakeMap(1000, 600);
    PlacePlayer(1, 100, 500, 0);
    PlacePlayer(2, 900, 500, 0);
  }

  // Player n's centre at distance d to the right of (500, 300).
  void CentreAt(int n, double d) {
    // x and y are the corner of the body, 20 short of its centre on each axis. For d = 0 the
    // corner is (480, 280) and the centre lies on the blast.
    world::Tplayer& p = PlacePlayer(n, 500 + d - 20, 280, 0);
    p.Health = 1000;
  }

  // A rocket of player 1 exploding at (500, 300), one frame before its blast.
  combat::Trocket& ExplodingRocket() {
    combat::Trocket& r = Put(g, g.combat.RocketPool, 1, 500, 300, 0, 1);
    r.exploding = 1;
    // The next update makes this 2, the frame that deals the splash.
    r.explosion_counter = 1;
    return r;
  }
  // For an exploding grenade age counts the explosion frames, as it restarts at 0 when the grenade
  // goes off. Age 1 is therefore one update before the blast.
  combat::Tgren& ExplodingGrenade() {
    combat::Tgren& r = Put(g, g.combat.GrenadePool, 1, 500, 300, 0, 1);
    r.exploding = 1;
    r.age = 1;
    return r;
  }
};

// Health lost by a player whose centre is d away from the blast.
struct SplashCase {
  double d;
  int damage;  // 0: not reached
};

// The values fit 152 - 2d with halves rounded to even: 75.25 leaves 1.5 and deals 2, 75.5 leaves
// 1, and 75.75 leaves 0.5, which rounds to 0. Player 1 stands far off and must lose nothing.
TEST_F(Explosives, RocketSplashOnTheOpponent) {
  const SplashCase cases[] = {{0, 152}, {75.25, 2}, {75.5, 1}, {75.75, 0}, {100, 0}};
  for (const SplashCase& c : cases) {
    SCOPED_TRACE(c.d);
    CentreAt(2, c.d);
    // This replaces the rocket of the previous case in slot 1, so one blast is measured at a time.
    ExplodingRocket();
    combat::UpdateProjectiles(g);
    EXPECT_EQ(P(2).Health, 1000 - c.damage);
    EXPECT_EQ(P(1).Health, 100);
  }
}

// Half of 152 - 2d is 76 - d: 75.25 leaves 0.75 and deals 1, while 75.5 leaves 0.5 and rounds to
// 0. The owner is thus out of reach slightly earlier than the opponent.
TEST_F(Explosives, RocketSplashOnTheOwnerIsHalved) {
  const SplashCase cases[] = {{0, 76}, {75, 1}, {75.25, 1}, {75.5, 0}};
  for (const SplashCase& c : cases) {
    SCOPED_TRACE(c.d);
    CentreAt(1, c.d);
    ExplodingRocket();
    combat::UpdateProjectiles(g);
    EXPECT_EQ(P(1).Health, 1000 - c.damage);
  }
}

TEST_F(Explosives, GrenadeSplashTestsAtHundredFortyDealsFromHundredFiftyTwo) {
  // Reach is tested on 140 - 2d, but the damage is 152 - 2d, so it does not fade to nothing: 69.5
  // passes with 1 and deals 13, while 70 gives 0 and deals none.
  const SplashCase opponent[] = {{0, 152}, {69, 14}, {69.5, 13}, {70, 0}};
  for (const SplashCase& c : opponent) {
    SCOPED_TRACE(c.d);
    CentreAt(2, c.d);
    ExplodingGrenade();
    combat::UpdateProjectiles(g);
    EXPECT_EQ(P(2).Health, 1000 - c.damage);
  }
  // Both formulas are halved for the owner. At 69 the test gives 1 and the damage is 76 - 69 = 7;
  // at 69.5 the test gives 0.5, which rounds to 0, so nothing is dealt.
  const SplashCase owner[] = {{0, 76}, {69, 7}, {69.5, 0}};
  for (const SplashCase& c : owner) {
    SCOPED_TRACE(c.d);
    CentreAt(1, c.d);
    ExplodingGrenade();
    combat::UpdateProjectiles(g);
    EXPECT_EQ(P(1).Health, 1000 - c.damage);
  }
}

TEST_F(Explosives, RocketBlastsOnItsSecondFrameAndGoesAfterEighteen) {
  combat::Trocket& r = ExplodingRocket();
  r.explosion_counter = 0;
  combat::UpdateProjectiles(g);
  EXPECT_EQ(CountPlayed("expl1"), 0);
  combat::UpdateProjectiles(g);
  EXPECT_EQ(CountPlayed("expl1"), 1);
  // Two updates are done and these 15 make 17, with the slot still held. The 18th frees it, and
  // the blast sound has played once in all.
  for (int f = 2; f < 17; ++f) combat::UpdateProjectiles(g);
  EXPECT_EQ(g.combat.RocketPool.used[1], 1);
  combat::UpdateProjectiles(g);
  EXPECT_EQ(g.combat.RocketPool.used[1], 0);
  EXPECT_EQ(CountPlayed("expl1"), 1);
}

TEST_F(Explosives, OneRocketKillsBoth) {
  CentreAt(2, 50);  // 52: dies without bursting
  // Health is lowered after CentreAt, which sets it to 1000. The splash takes it to 10 - 52 = -42.
  P(2).Health = 10;
  CentreAt(1, 30);  // 46
  P(1).Health = 10;
  ExplodingRocket();
  combat::UpdateProjectiles(g);
  EXPECT_EQ(P(1).Alive, 0);
  EXPECT_EQ(P(2).Alive, 0);
  EXPECT_EQ(g.world.Frags1, 0);  // +1 for the opponent, -1 for itself
  // The owner's suicide costs the owner a frag but gives the opponent none.
  EXPECT_EQ(g.world.Frags2, 0);
  EXPECT_EQ(g.world.Deaths1, 1);
  EXPECT_EQ(g.world.Deaths2, 1);
  EXPECT_EQ(g.world.EventFlags1, world::kEventFragGained | world::kEventFragLost);
  std::vector<std::string> cries;
  for (const std::string& s : Played())
    if (s.find("die") != std::string::npos) cries.push_back(s.substr(0, 5));
  // The opponent is dealt with before the owner, and the order of the cries shows it.
  EXPECT_EQ(cries, (std::vector<std::string>{"p2die", "p1die"}));
}

// The rocket moves 7 a frame, and the corpse covers x from 600. Contact bursts the body at once
// and only starts the explosion; the splash follows two updates later.
TEST_F(Explosives, RocketTouchingACorpseBurstsIt) {
  world::Tplayer& corpse = PlacePlayer(2, 600, 280, 0);
  corpse.Alive = 0;
  corpse.Health = -10;
  Put(g, g.combat.RocketPool, 1, 590, 300, 90, 1);
  combat::UpdateProjectiles(g);  // 597: the margin does not reach 600 yet
  EXPECT_EQ(corpse.Health, -10);
  combat::UpdateProjectiles(g);  // 604: touch
  EXPECT_EQ(corpse.Health, -52);
  EXPECT_EQ(g.world.Gibbed2, 1);
  EXPECT_EQ(CountPlayed("meat"), 1);
  ASSERT_EQ(g.combat.GibPool.used[1], 1);
  const combat::Tmeat& gib = *g.combat.GibPool.object[1];
  // Pieces start at the corpse's centre, (600 + 20, 280 + 20), and spread around the rocket's
  // angle of 90, not the corpse's 0.
  EXPECT_EQ(gib.x[1], 620);
  EXPECT_EQ(gib.y[1], 300);
  for (int h : gib.heading) EXPECT_TRUE(h >= 65 && h < 115) << h;
  EXPECT_EQ(g.combat.RocketPool.object[1]->exploding, 1);
  for (int f = 0; f < 3; ++f) combat::UpdateProjectiles(g);  // the blast
  // The blast goes off only 16 from the corpse's centre, yet a dead player keeps its health.
  EXPECT_EQ(corpse.Health, -52);
  EXPECT_EQ(CountPlayed("expl1"), 1);
}

// A rocket may use gib slots 1..15, a grenade only 1..11: with 11 busy it finds none although
// 12..15 are free. With no slot the corpse stays whole and can burst later, but the projectile
// explodes either way.
TEST_F(Explosives, CorpseStaysWholeWhenTheGibSlotsAreBusy) {
  struct Case {
    bool rocket;
    int busy;  // slots 1..busy in use
    bool bursts;
  } cases[] = {{true, 14, true}, {true, 15, false}, {false, 10, true}, {false, 11, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.rocket ? "rocket" : "grenade") + " busy " + std::to_string(c.busy));
    combat::ClearCombatForNewMatch(g);
    for (int s = 1; s <= c.busy; ++s) g.combat.GibPool.used[s] = 1;
    world::Tplayer& corpse = PlacePlayer(2, 600, 280, 0);
    corpse.Alive = 0;
    corpse.Health = -10;
    g.world.Gibbed2 = 0;
    if (c.rocket)
      Put(g, g.combat.RocketPool, 1, 596, 300, 90, 1);
    else
      Put(g, g.combat.GrenadePool, 1, 597, 300, 90, 1);
    combat::UpdateProjectiles(g);
    EXPECT_EQ(corpse.Health, c.bursts ? -52 : -10);
    EXPECT_EQ(g.world.Gibbed2, c.bursts ? 1 : 0);
    EXPECT_EQ(CountPlayed("meat"), c.bursts ? 1 : 0);
    if (c.rocket)
      EXPECT_EQ(g.combat.RocketPool.object[1]->exploding, 1);
    else
      EXPECT_EQ(g.combat.GrenadePool.object[1]->exploding, 1);
    // CountPlayed covers the whole record, so each case needs an empty one.
    Played().clear();
  }
}

TEST_F(Explosives, RocketExplodesAtAWall) {
  SKIP_WITHOUT_WALLS();
  // The wall spans the full height of the map, so only x decides when the rocket meets it.
  SetWall(620, 0, 640, 599);
  combat::Trocket& r = Put(g, g.combat.RocketPool, 1, 600, 300, 90, 1);
  combat::UpdateProjectiles(g);  // 607
  combat::UpdateProjectiles(g);  // 614
  EXPECT_EQ(r.exploding, 0);
  combat::UpdateProjectiles(g);  // 621: its square reaches the wall
  EXPECT_EQ(r.exploding, 1);
  EXPECT_EQ(r.ix, 621);
}

// The fuse runs out on update 160, which starts the explosion and sets age back to 0. The blast
// comes two updates after that.
TEST_F(Explosives, GrenadeFuseSoundsAndBlast) {
  combat::Tgren& gr = Put(g, g.combat.GrenadePool, 1, 500, 300, 0, 1);
  for (int f = 0; f < 159; ++f) combat::UpdateProjectiles(g);
  EXPECT_EQ(gr.exploding, 0);
  EXPECT_EQ(CountPlayed("bounce"), 3);  // ages 50, 100 and 150, no wall
  combat::UpdateProjectiles(g);
  EXPECT_EQ(gr.exploding, 1);
  EXPECT_EQ(gr.age, 0);
  combat::UpdateProjectiles(g);
  combat::UpdateProjectiles(g);
  EXPECT_EQ(CountPlayed("expl"), 1);
  // With the two updates above these 19 make 21, and the slot is still held. The 22nd frees it.
  for (int f = 2; f < 21; ++f) combat::UpdateProjectiles(g);
  EXPECT_EQ(g.combat.GrenadePool.used[1], 1);
  combat::UpdateProjectiles(g);
  EXPECT_EQ(g.combat.GrenadePool.used[1], 0);
}

// Contact only starts the explosion. Health is still 100 because the splash waits for its own
// frame.
TEST_F(Explosives, GrenadeTouchExplodesWithoutDamage) {
  PlacePlayer(2, 600, 280, 0);
  combat::Tgren& gr = Put(g, g.combat.GrenadePool, 1, 597, 300, 90, 1);
  combat::UpdateProjectiles(g);
  EXPECT_EQ(gr.exploding, 1);
  EXPECT_EQ(gr.age, 0);
  EXPECT_EQ(P(2).Health, 100);
}

TEST_F(Explosives, EdgeBounceTable) {
  MakeMap(400, 300);
  // Side edges return 360 - angle, or -angle above 180 in effect the same turn; results are left
  // unwrapped, so -120 stands for 240. Top and bottom give 540 - angle or 180 - angle. Angles
  // running along an edge come back unchanged, and in the corner (401, 301) the side edge wins.
  struct Case {
    int ix, iy, angle, expected;
  } cases[] = {
      {401, 50, 120, -120}, {401, 50, 60, 300},  {401, 50, 0, 0},       {50, 301, 120, 420},
      {50, 301, 200, -20},  {-1, 50, 200, -200}, {-1, 50, 300, 60},     {50, -1, 30, 510},
      {50, -1, 300, -120},  {50, -1, 90, 90},    {401, 301, 120, -120},
  };
  for (const auto& c : cases)
    EXPECT_EQ(combat::EdgeBounce(*g.world.map, c.ix, c.iy, c.angle), c.expected)
        << c.ix << "," << c.iy << " angle " << c.angle;
}

TEST_F(Explosives, GrenadeLeavesTheEdgeWrapped) {
  MakeMap(400, 300);
  // On this smaller map the players must be placed again, clear of both grenades.
  PlacePlayer(1, 20, 20, 0);
  PlacePlayer(2, 20, 200, 0);
  combat::Tgren& right = Put(g, g.combat.GrenadePool, 1, 398, 150, 120, 1);
  combat::Tgren& top = Put(g, g.combat.GrenadePool, 2, 200, 1, 30, 1);
  combat::UpdateProjectiles(g);
  // The raw results are -120 and 510; the grenade wraps them into 240 and 150 within the same
  // update.
  EXPECT_EQ(right.angle, 240);
  EXPECT_EQ(top.angle, 150);
  EXPECT_EQ(CountPlayed("bounce"), 2);
}

// A wall rectangle, inclusive at both ends, and the angle WallBounce should return for a point in
// it. The result is not wrapped: 405 means 45.
struct WallCase {
  const char* name;
  int wall[4];  // x0, y0, x1, y1
  int ix, iy, angle, expected;
};

TEST_F(Explosives, WallReflection) {
  SKIP_WITHOUT_WALLS();
  const WallCase cases[] = {
      {"vertical wall, head on", {100, 0, 399, 299}, 100, 50, 90, 270},
      {"vertical wall, slanted", {100, 0, 399, 299}, 100, 50, 45, 315},
      {"floor below, head on", {0, 100, 399, 299}, 50, 100, 180, 360},
      {"floor below, slanted", {0, 100, 399, 299}, 50, 100, 135, 405},
      {"deep in a wall: straight back", {50, 50, 150, 150}, 100, 100, 90, 270},
      {"left map column, past the grid", {0, 0, 0, 299}, 0, 50, 270, -270},
  };
  for (const WallCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new map removes the wall of the previous case.
    MakeMap(400, 300);
    SetWall(c.wall[0], c.wall[1], c.wall[2], c.wall[3]);
    EXPECT_EQ(combat::WallBounce(*g.world.map, c.ix, c.iy, c.ix, c.iy, c.angle, 1, 5), c.expected);
  }
}

TEST_F(Explosives, GrenadeBouncesOffAWall) {
  SKIP_WITHOUT_WALLS();
  SetWall(520, 0, 600, 599);
  combat::Tgren& gr = Put(g, g.combat.GrenadePool, 1, 510, 300, 90, 1);
  for (int f = 0; f < 3; ++f) combat::UpdateProjectiles(g);
  EXPECT_EQ(gr.angle, 270);
  // Three updates carry it from 510 to 524, inside the wall that starts at 520. The bounce turns
  // the angle but does not push the grenade back out.
  EXPECT_EQ(gr.ix, 524);
  EXPECT_EQ(CountPlayed("bounce"), 1);
}

}  // namespace
}  // namespace combat_test
