// Tmeat: spread, bleeding, edge bounce and release.
#include "combat_fixture.h"
#include "game/combat/frame_steps.h"
#include "game/combat/projectiles.h"

namespace combat_test {
namespace {

// An open map with the players in the top corners, away from the pieces. Heading 0 flies up.
class Gibs : public CombatFixture {
 protected:
  Gibs() {
    MakeMap(1000, 600);
    PlacePlayer(1, 20, 20, 0);
    PlacePlayer(2, 900, 20, 0);
  }
  // Tmeat takes no owner, so Put does not fit. The constructor itself marks the slot used, and a
  // second Burst into a slot destroys the gib there.
  combat::Tmeat& Burst(int x, int y, int heading, int slot = 1) {
    auto& pool = g.combat.GibPool;
    pool.object[slot] = std::make_unique<combat::Tmeat>(g, x, y, heading, slot);
    return *pool.object[slot];
  }
};

TEST_F(Gibs, PiecesStartTogetherWithinTwentyFiveDegrees) {
  // The spread is drawn anew for each gib, hence several trials. Around 10 it runs from 10 - 25 =
  // -15 to 10 + 24 = 34, and negative headings are not wrapped.
  for (int trial = 0; trial < 20; ++trial) {
    combat::Tmeat& m = Burst(500, 300, 10, 4);
    EXPECT_EQ(g.combat.GibPool.used[4], 1);
    EXPECT_EQ(m.age, 0);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(m.x[i], 500);
      EXPECT_EQ(m.y[i], 300);
      EXPECT_GE(m.heading[i], -15);
      EXPECT_LE(m.heading[i], 34);
    }
  }
}

TEST_F(Gibs, FirstBloodAtAgeThree) {
  Burst(500, 300, 0);
  combat::UpdateGibs(g);
  combat::UpdateGibs(g);
  EXPECT_EQ(ActiveBlood(), 0);
  combat::UpdateGibs(g);
  // One drop from each of the three pieces.
  EXPECT_EQ(ActiveBlood(), 3);
}

TEST_F(Gibs, LieStillAfterAgeHundredAndGoAtSevenSevenSeven) {
  combat::Tmeat& m = Burst(500, 300, 0);
  for (int f = 0; f < 101; ++f) combat::UpdateGibs(g);
  const double x0 = m.x[0], y0 = m.y[0];
  EXPECT_LT(y0, 300 - 100);  // flew well away first
  // These 675 updates bring the total to 776, the last age at which the slot is held. The next one
  // frees it and parks the pieces at x = -22; the object stays in the pool, so m is still
  // readable.
  for (int f = 101; f < 776; ++f) combat::UpdateGibs(g);
  EXPECT_EQ(m.x[0], x0);
  EXPECT_EQ(m.y[0], y0);
  EXPECT_EQ(g.combat.GibPool.used[1], 1);
  combat::UpdateGibs(g);
  EXPECT_EQ(m.age, 777);
  EXPECT_EQ(g.combat.GibPool.used[1], 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(m.x[i], -22);
  combat::UpdateGibs(g);
  EXPECT_EQ(m.age, 777);  // released: no longer updated
}

TEST_F(Gibs, RightEdgeTurnsWithoutWrapThenWrapsNextFrame) {
  combat::Tmeat& m = Burst(999, 300, 120);
  // Fixed headings replace the random spread, so the pieces cross the edge together.
  for (int i = 0; i < 3; ++i) m.heading[i] = 120;
  combat::UpdateGibs(g);  // 999 + 3.84 cos 30 = 1002.3: past Width
  for (int h : m.heading) EXPECT_EQ(h, -120);
  combat::UpdateGibs(g);
  // The pieces are back inside by now, so the angle is only wrapped, not turned again.
  for (int h : m.heading) EXPECT_EQ(h, 240);
  EXPECT_TRUE(Played().empty());  // gibs bounce silently
}

TEST_F(Gibs, WallTurnsThePieceBack) {
  SKIP_WITHOUT_WALLS();
  SetWall(510, 0, 600, 599);
  combat::Tmeat& m = Burst(505, 300, 90);
  for (int i = 0; i < 3; ++i) m.heading[i] = 90;
  combat::UpdateGibs(g);  // 508.8
  combat::UpdateGibs(g);  // 512.5: inside the wall
  for (int h : m.heading) EXPECT_EQ(h, 270);
  EXPECT_TRUE(Played().empty());
}

}  // namespace
}  // namespace combat_test
