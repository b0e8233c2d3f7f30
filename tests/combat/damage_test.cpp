// Damage routine: armour, blood, frags, pain sounds, death and replays.
#include "game/combat/damage.h"

#include "combat_fixture.h"
#include "game/combat/frame_steps.h"

namespace combat_test {
namespace {

using Damage = CombatFixture;

// One hit on a player who starts at 100 health, with both values expected after it. In these cases
// health_after can pass 100 and armor_after can stay negative: the routine clamps neither.
struct ArmourCase {
  int armor, damage;
  int health_after, armor_after;
};

// Armour pays its share only while it is above that share. For damage 100 the shares are 66 and
// 33, which add up to 99, so a point is lost. Otherwise the armour is spent at one and a half
// times its value: 10 absorbs 15 and ends at 0.
TEST_F(Damage, ArmourTakesTwoThirdsOrIsUsedUp) {
  const ArmourCase cases[] = {
      {0, 30, 70, 0},      // no armour: all to health
      {100, 100, 67, 34},  // 33 to health, 66 from armour
      {10, 100, 15, 0},    // 100 - rnd(15) = 85 to health
      {66, 100, 99, 0},    // 66 is not above rnd(66): 100 - rnd(99) = 1
      {1, 1, 101, 0},      // 1 - rnd(1.5) = -1: health goes up
      {-5, 30, 100, -5},   // negative armour: neither branch
  };
  for (const ArmourCase& c : cases) {
    SCOPED_TRACE("armour " + std::to_string(c.armor) + " damage " + std::to_string(c.damage));
    world::Tplayer& v = PlacePlayer(1, 20, 100, 90);
    v.Armor = c.armor;
    combat::DamagePlayer1(g, c.damage, 2);
    EXPECT_EQ(v.Health, c.health_after);
    EXPECT_EQ(v.Armor, c.armor_after);
  }
}

// The count is damage / 15 cut towards zero, plus one: 14 gives 1, 15 gives 2, -14 still gives 1
// and -15 none. Quad multiplies first, so 100 becomes 400 and 400 / 15 + 1 = 27.
TEST_F(Damage, BloodDropsPerStartedFifteen) {
  struct Case {
    int damage, quad, drops;
  } cases[] = {{14, 0, 1}, {15, 0, 2}, {100, 1200, 27}, {-15, 0, 0}, {-14, 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE("damage " + std::to_string(c.damage));
    // Without this reset the drops of the previous case would be counted again.
    combat::ClearCombatForNewMatch(g);
    // With 2000 health the victim survives the quad hit of 400, so no death mixes into the case.
    PlacePlayer(1, 20, 100, 90).Health = 2000;
    P(2).QuadTimer = c.quad;
    combat::DamagePlayer1(g, c.damage, 2);
    EXPECT_EQ(ActiveBlood(), c.drops);
  }
}

// Quad multiplies by four: 100 - 10 = 90, then 90 - 40 = 50, then 50 - 40 = 10. No frame step runs
// between the hits.
TEST_F(Damage, QuadIsTheAttackersOwn) {
  P(1).QuadTimer = 5;  // the victim's quad does nothing for the attacker
  combat::DamagePlayer1(g, 10, 2);
  EXPECT_EQ(P(1).Health, 90);
  P(2).QuadTimer = 5;
  combat::DamagePlayer1(g, 10, 2);
  EXPECT_EQ(P(1).Health, 50);
  combat::DamagePlayer1(g, 10, 1);  // self-damage uses the victim's own quad
  EXPECT_EQ(P(1).Health, 10);
}

TEST_F(Damage, KillByOpponentCountsFragDeathAndCry) {
  g.world.DeathAnimIndex = 0;  // player creation advances it too
  // The kill moves the index from 0 to 1, and the variant is entry 1 plus one: 2 + 1 = 3.
  g.world.DeathAnimTable[1] = 2;
  combat::DamagePlayer1(g, 100, 2);
  EXPECT_EQ(P(1).Alive, 0);
  EXPECT_EQ(P(1).DeathVariant, 3);
  EXPECT_EQ(g.world.DeathAnimIndex, 1);
  EXPECT_EQ(g.world.Frags2, 1);
  EXPECT_EQ(g.world.Frags1, 0);
  EXPECT_EQ(g.world.Deaths1, 1);
  EXPECT_TRUE(g.world.EventFlags2 & world::kEventFragGained);
  ASSERT_EQ(Played().size(), 1u);  // the killing blow has no pain sound
  EXPECT_EQ(Played()[0].substr(0, 5), "p1die");
  // Health ends at exactly 0, which is enough to die but not to burst.
  EXPECT_EQ(g.combat.GibPool.used[1], 0);
}

TEST_F(Damage, SuicideLosesAFrag) {
  combat::DamagePlayer1(g, 100, 1);
  EXPECT_EQ(g.world.Frags1, -1);
  EXPECT_EQ(g.world.Deaths1, 1);
  EXPECT_TRUE(g.world.EventFlags1 & world::kEventFragLost);
  EXPECT_FALSE(g.world.EventFlags1 & world::kEventFragGained);
}

// 30 / 15 + 1 = 3 drops fall although Alive is 0. Frags and deaths stay put, so a corpse cannot be
// killed twice.
TEST_F(Damage, DeadVictimBleedsButKeepsHealth) {
  P(2).Alive = 0;
  P(2).Health = -20;
  combat::DamagePlayer2(g, 30, 1);
  EXPECT_EQ(P(2).Health, -20);
  EXPECT_EQ(ActiveBlood(), 3);
  EXPECT_EQ(g.world.Frags1, 0);
  EXPECT_EQ(g.world.Deaths2, 0);
}

// The gib starts at the victim's centre, its corner (20, 100) plus 20 on both axes. Headings run
// from 25 below the killer's 200 to 24 above it; the victim's own 90 plays no part.
TEST_F(Damage, BurstBodyThrowsGibsAlongTheKillersAngle) {
  P(2).Angle = 200;
  combat::DamagePlayer1(g, 160, 2);  // health -60
  EXPECT_EQ(CountPlayed("meat"), 1);
  ASSERT_EQ(g.combat.GibPool.used[1], 1);
  const combat::Tmeat& gib = *g.combat.GibPool.object[1];
  EXPECT_EQ(gib.x[0], 40);  // rnd(20) + 20
  EXPECT_EQ(gib.y[0], 120);
  for (int h : gib.heading) EXPECT_TRUE(h >= 175 && h < 225) << h;
  EXPECT_EQ(g.world.Gibbed1, 0);  // only replays and direct hits mark it
}

// Only the used flags are raised, with no Tmeat behind them. A death takes a slot from 1..11 and
// does not fall back on 12..15.
TEST_F(Damage, BurstWithDeathSlotsBusyStillSoundsButThrowsNothing) {
  for (int s = 1; s <= 11; ++s) g.combat.GibPool.used[s] = 1;
  combat::DamagePlayer1(g, 160, 2);
  EXPECT_EQ(CountPlayed("meat"), 1);
  for (int s = 12; s <= 15; ++s) EXPECT_EQ(g.combat.GibPool.used[s], 0);
  EXPECT_EQ(P(1).Alive, 0);
}

struct PainCase {
  int health_after;
  const char* sound;  // nullptr: none
};

TEST_F(Damage, PainLevelFollowsVictimHealthVoiceIsAttackers) {
  // Each bound belongs to the lower band: 25 is still pain25, 26 is pain50. The level is read
  // after the hit, so the victim is given health_after + 5 and loses 5.
  const PainCase cases[] = {{1, "p2pain25"},  {25, "p2pain25"}, {26, "p2pain50"},  {50, "p2pain50"},
                            {51, "p2pain75"}, {75, "p2pain75"}, {76, "p2pain100"}, {0, nullptr}};
  for (const PainCase& c : cases) {
    SCOPED_TRACE(c.health_after);
    PlacePlayer(1, 20, 100, 90).Health = static_cast<int16_t>(c.health_after + 5);
    // A fresh player 2 has PainDelay 0 again; the 30 left by the previous case would mute this
    // one.
    PlacePlayer(2, 300, 100, 270);
    Played().clear();
    combat::DamagePlayer1(g, 5, 2);
    if (c.sound) {
      ASSERT_EQ(Played().size(), 1u);
      EXPECT_EQ(Played()[0], c.sound);
      EXPECT_EQ(P(2).PainDelay, 30);
      EXPECT_EQ(P(1).PainDelay, 0);
    } else {
      // At 0 the victim dies and other sounds may play, so only the pain sounds are counted.
      EXPECT_EQ(CountPlayed("p2pain25") + CountPlayed("p1pain25"), 0);
    }
  }
}

TEST_F(Damage, PainPacedByAttackersDelay) {
  combat::DamagePlayer1(g, 5, 2);
  combat::DamagePlayer1(g, 5, 2);  // P1's own delay is 0, but P2's is 30
  EXPECT_EQ(CountPlayed("p2pain100"), 1);
  EXPECT_EQ(Played().size(), 1u);
  combat::DamagePlayer2(g, 5, 2);  // self-damage: P2's own delay, still 30
  EXPECT_EQ(Played().size(), 1u);
  combat::DamagePlayer1(g, 5, 1);  // P1 hurts itself: its own voice
  EXPECT_EQ(CountPlayed("p1pain100"), 1);
  EXPECT_EQ(P(1).PainDelay, 30);
}

// The level comes from the health as it stands, 10, and not from 10 - 50, which would mean a
// silent death.
TEST_F(Damage, ReplayOnlyPlaysPain) {
  g.Replaying = 1;
  P(1).Health = 10;
  combat::DamagePlayer1(g, 50, 2);
  EXPECT_EQ(P(1).Health, 10);
  EXPECT_EQ(P(1).Alive, 1);
  EXPECT_EQ(ActiveBlood(), 0);
  EXPECT_EQ(g.world.Frags2, 0);
  EXPECT_EQ(Played(), std::vector<std::string>{"p2pain25"});
}

// Health -60 bursts the body, while -10 gives an ordinary death cry. Alive guards the step: the
// second call finds both players dead and counts nothing.
TEST_F(Damage, CheckDeathsTurnsRecordedHealthIntoDeaths) {
  g.Replaying = 1;
  P(1).Health = -60;
  P(2).Health = -10;
  combat::CheckDeaths(g);
  EXPECT_EQ(P(1).Alive, 0);
  EXPECT_EQ(P(2).Alive, 0);
  EXPECT_EQ(g.world.Gibbed1, 1);
  EXPECT_EQ(g.world.Gibbed2, 0);
  EXPECT_EQ(g.world.Deaths1, 1);
  EXPECT_EQ(g.world.Deaths2, 1);
  EXPECT_EQ(g.world.Frags1 + g.world.Frags2, 0);  // frags come from the record
  ASSERT_EQ(Played().size(), 2u);
  EXPECT_EQ(Played()[0], "meat");  // player 1 first
  EXPECT_EQ(Played()[1].substr(0, 5), "p2die");
  EXPECT_EQ(g.combat.GibPool.used[1], 1);
  combat::CheckDeaths(g);  // already dead: nothing more
  EXPECT_EQ(g.world.Deaths1, 1);
}

}  // namespace
}  // namespace combat_test
