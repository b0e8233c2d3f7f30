// Pistol bullets, hb shots and BFG balls.
#include "combat_fixture.h"
#include "game/combat/frame_steps.h"
#include "game/combat/projectiles.h"

namespace combat_test {
namespace {

using Shots = CombatFixture;

TEST_F(Shots, PistolHitsTheOpponentOnce) {
  // P2's box starts at x = 300; the bullet's point touches it at 302.
  Put(g, g.combat.PistolPool, 1, 290, 120, 90, 1);
  combat::UpdateProjectiles(g);
  EXPECT_EQ(g.combat.PistolPool.used[1], 1);
  EXPECT_EQ(P(2).Health, 100);
  combat::UpdateProjectiles(g);
  EXPECT_EQ(g.combat.PistolPool.used[1], 0);
  EXPECT_EQ(P(2).Health, 90);
  combat::UpdateProjectiles(g);  // released: no longer updated
  EXPECT_EQ(P(2).Health, 90);
  EXPECT_EQ(g.combat.PistolPool.object[1]->x, -22);
}

TEST_F(Shots, ShotsPassThroughADeadOpponent) {
  P(2).Alive = 0;
  P(2).Health = -10;
  Put(g, g.combat.PistolPool, 1, 290, 120, 90, 1);
  Put(g, g.combat.HbPool, 1, 290, 130, 90, 1);
  for (int f = 0; f < 5; ++f) combat::UpdateProjectiles(g);
  EXPECT_EQ(g.combat.PistolPool.used[1], 1);
  EXPECT_EQ(g.combat.HbPool.used[1], 1);
  EXPECT_EQ(P(2).Health, -10);
}

TEST_F(Shots, OwnShotNeverHitsTheOwner) {
  Put(g, g.combat.HbPool, 1, 30, 120, 90, 1);  // starts inside player 1's box
  combat::UpdateProjectiles(g);
  EXPECT_EQ(P(1).Health, 100);
  EXPECT_EQ(g.combat.HbPool.used[1], 1);
}

TEST_F(Shots, HbShotDealsFifteen) {
  Put(g, g.combat.HbPool, 7, 80, 120, 270, 2);  // towards player 1 at x 20..60
  for (int f = 0; f < 5; ++f) combat::UpdateProjectiles(g);
  EXPECT_EQ(P(1).Health, 85);
  EXPECT_EQ(g.combat.HbPool.used[7], 0);
}

TEST_F(Shots, PistolAtAWallStillHitsTheOpponentItTouches) {
  SKIP_WITHOUT_WALLS();
  SetWall(304, 0, 310, 299);  // reached by the square of the touching step
  Put(g, g.combat.PistolPool, 1, 290, 120, 90, 1);
  combat::UpdateProjectiles(g);
  combat::UpdateProjectiles(g);
  EXPECT_EQ(g.combat.PistolPool.used[1], 0);
  EXPECT_EQ(P(2).Health, 90);
}

TEST_F(Shots, ShotLeavingTheMapIsReleased) {
  SKIP_WITHOUT_WALLS();
  PlacePlayer(2, 300, 200, 270);
  Put(g, g.combat.PistolPool, 1, 395, 50, 90, 1);
  combat::UpdateProjectiles(g);
  EXPECT_EQ(g.combat.PistolPool.used[1], 0);
}

TEST_F(Shots, BfgWaitsFiftyFramesThenLeavesFromTheOwner) {
  combat::Tbfgammo& b = Put(g, g.combat.BfgPool, 1, 100, 100, 90, 1);
  for (int f = 0; f < 50; ++f) combat::UpdateProjectiles(g);
  EXPECT_EQ(b.x, 100);
  EXPECT_EQ(b.y, 100);
  EXPECT_EQ(b.wait, 50);
  PlacePlayer(1, 50, 60, 180);  // the owner has moved and turned
  combat::UpdateProjectiles(g);
  EXPECT_NEAR(b.x, 70, 1e-9);     // rnd(0) + 50 + 20
  EXPECT_NEAR(b.y, 104.5, 1e-9);  // rnd(20) + 60 + 20, then 4.5 down
  EXPECT_EQ(b.angle, 180);
}

TEST_F(Shots, BfgBeamMeasuresToTheOpponentsCorner) {
  struct Case {
    double corner_x;
    int quad;
    int health_after;
  } cases[] = {
      {600, 0, 98},   // corner 100 away, centre about 122
      {389, 0, 100},  // corner 111 away, centre about 93
      {600, 1200, 92},
  };
  MakeMap(1000, 600);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.corner_x);
    PlacePlayer(1, 20, 500, 0).QuadTimer = c.quad;
    PlacePlayer(2, c.corner_x, 299.5, 0);
    combat::Tbfgammo& b = Put(g, g.combat.BfgPool, 1, 500, 304, 0, 1);
    b.wait = 51;  // past the wait: moves 4.5 up to (500, 299.5)
    combat::UpdateProjectiles(g);
    EXPECT_EQ(P(2).Health, c.health_after);
    EXPECT_EQ(g.combat.BfgPool.used[1], 1);
  }
}

TEST_F(Shots, BfgExplosionHitsTheOpponentNotTheOwner) {
  MakeMap(1000, 600);
  PlacePlayer(1, 480, 280, 0);
  PlacePlayer(2, 600, 300, 0).Health = 250;
  combat::Tbfgammo& b = Put(g, g.combat.BfgPool, 3, 500, 300, 0, 1);
  b.Release(g);
  EXPECT_EQ(P(2).Health, 150);
  EXPECT_EQ(P(1).Health, 100);
  EXPECT_EQ(g.combat.BfgPool.used[3], 0);
  EXPECT_EQ(b.x, -77);
}

TEST_F(Shots, BfgTouchExplodes) {
  MakeMap(1000, 600);
  PlacePlayer(2, 500, 255, 0).Health = 250;  // box 500..540 x 255..295
  combat::Tbfgammo& b = Put(g, g.combat.BfgPool, 1, 520, 304, 0, 1);
  b.wait = 51;
  combat::UpdateProjectiles(g);  // point (520, 300) with margin 7 reaches 293
  EXPECT_EQ(g.combat.BfgPool.used[1], 0);
  EXPECT_EQ(P(2).Health, 150);  // the blast only; the touch deals nothing
}

TEST_F(Shots, BfgAgainstAWallExplodesOnItsFirstMove) {
  SKIP_WITHOUT_WALLS();
  SetWall(50, 0, 70, 299);                             // the 15x15 square reaches x = 51 at first
  world::Tplayer& owner = PlacePlayer(1, 0, 100, 90);  // centre (20, 120)
  PlacePlayer(2, 120, 100, 0).Health = 250;            // corner 80 from the blast
  Put(g, g.combat.BfgPool, 1, 40, 120, 90, 1);
  for (int f = 0; f < 50; ++f) combat::UpdateProjectiles(g);
  EXPECT_EQ(g.combat.BfgPool.used[1], 1);
  combat::UpdateProjectiles(g);
  EXPECT_EQ(g.combat.BfgPool.used[1], 0);
  EXPECT_EQ(P(2).Health, 150);
  EXPECT_EQ(owner.Health, 100);
}

}  // namespace
}  // namespace combat_test
