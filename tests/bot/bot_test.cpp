// The bot: angle tests, the shorter turn, route choice and following,
// sight (walls, camera window, pistol), firing and weapon choice.
#include "game/bot/bot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>

#include "game/gameform.h"
#include "game/world/demo.h"
#include "game/world/geometry.h"

namespace {

struct AngleCase {
  int n;
  double a, b;
  bool within;
};

TEST(AngleWithin, RoundsBothAndNeverWraps) {
  const AngleCase cases[] = {
      {5, 10, 15, true},    {5, 10, 16, false},  {5, 16, 10, false},
      {0, 90, 90, true},    {5, 359, 1, false},  {5, 1, 359, false},
      {0, 3.4, 2.6, true},  {2, 0.5, 2.5, true},  // halves to even: 0 and 2
      {1, 0.5, 2.5, false}, {1, 1.5, 2.5, true},  // 2 and 2
  };
  for (const AngleCase& c : cases) {
    EXPECT_EQ(bot::AngleWithin(c.n, c.a, c.b), c.within) << c.n << " " << c.a << " " << c.b;
  }
}

struct TurnCase {
  int heading, angle, turn;
};

TEST(ShorterTurn, BothHalvesOfTheCircle) {
  const TurnCase cases[] = {
      // 0 <= H < 180
      {90, 100, -1},
      {90, 269, -1},
      {90, 270, +1},
      {90, 359, +1},
      {90, 0, +1},
      {90, 89, +1},
      {0, 0, -1},
      {0, 179, -1},
      {0, 180, +1},
      {179, 358, -1},
      {179, 359, +1},
      // 180 <= H < 360
      {359, 1, -1},
      {359, 178, -1},
      {359, 179, +1},
      {359, 358, +1},
      {180, 0, +1},
      {180, 359, -1},
      {270, 10, -1},
      {270, 90, +1},
      {270, 100, +1},
      {270, 269, +1},
      // outside the range: no turn
      {10, 400, 0},
      {200, -5, 0},
      {360, 10, 0},
  };
  for (const TurnCase& c : cases) {
    EXPECT_EQ(bot::ShorterTurn(c.heading, c.angle), c.turn) << c.heading << " " << c.angle;
  }
}

class BotTest : public ::testing::Test {
 protected:
  BotTest() : g(backend, ::testing::TempDir()) {
    g.world.map = std::make_unique<world::Tmap>();
    map().Width = 1000;
    map().Height = 900;
    map().EmptyIndex = 0;
    g.settings.ksensitivity = 5;
    g.settings.p1bot = 0;  // players are placed by hand, not by the route choice
    g.settings.cameratype = 0;
  }

  world::Tmap& map() { return *g.world.map; }

  // Player n with its box's top-left at (x, y).
  world::Tplayer& Place(int n, double x, double y, int angle) {
    g.world.players[n] = std::make_unique<world::Tplayer>(g, x, y, angle, n);
    world::Tplayer& p = *g.world.players[n];
    p.x = x;
    p.y = y;
    p.Angle = static_cast<int16_t>(angle);
    return p;
  }

  void SetRoute(int route, std::initializer_list<std::pair<int, int>> points) {
    int p = 0;
    for (const auto& [x, y] : points) {
      g.world.routes.RoutePoints[p].x[route - 1] = x;
      g.world.routes.RoutePoints[p].y[route - 1] = y;
      ++p;
    }
    g.world.routes.RouteLength[route - 1] = static_cast<uint8_t>(p);
  }

  void Give(world::Tplayer& p, int weapon, int ammo) {
    p.OwnedWeapons[weapon] = 1;
    p.Ammo[weapon] = ammo;
  }

  void WallColumn(int x, int y0, int y1) {
    for (int y = y0; y <= y1; ++y) map().Walls[world::Tmap::WallIndex(x, y)] = 1;
  }

  bool Fired() const { return (g.world.EventFlags1 & world::kEventFired) != 0; }

  platform::HeadlessBackend backend;
  game::TGameform g;
};

// Player 1's centre at (500, 500); route 1 leads straight up from it.
class BotOnRouteTest : public BotTest {
 protected:
  BotOnRouteTest() {
    SetRoute(1, {{500, 300}, {500, 100}});
    g.bot.BotRoute = 1;
    g.bot.BotWaypoint = 2;  // heading for waypoint 1, straight up
  }
};

TEST_F(BotOnRouteTest, FacingTheWaypointWalksForward) {
  world::Tplayer& me = Place(1, 480, 480, 3);  // within 5 of heading 0
  me.Speed = -4;
  Place(2, 100, 800, 0).Alive = 0;
  bot::BotStep(g);
  EXPECT_EQ(me.Walking, 1);
  EXPECT_EQ(me.Speed, 4);
  EXPECT_EQ(me.Angle, 3);
}

TEST_F(BotOnRouteTest, TurnsOnTheSpotTheShorterWay) {
  struct Case {
    int angle, after;
  } cases[] = {{20, 15}, {6, 1}, {340, 345}, {354, 359}, {180, 185}, {179, 174}};
  Place(2, 100, 800, 0).Alive = 0;
  for (const Case& c : cases) {
    world::Tplayer& me = Place(1, 480, 480, c.angle);
    me.Walking = 1;
    bot::BotStep(g);
    EXPECT_EQ(me.Walking, 0) << c.angle;
    EXPECT_EQ(me.Angle, c.after) << c.angle;
  }
}

TEST_F(BotOnRouteTest, HeadingThreeFiftyNineFromOneTurnsBackwards) {
  // Waypoint 1 up and a hair to the left of the centre: heading 359.
  SetRoute(1, {{497, 300}, {500, 100}});
  Place(2, 100, 800, 0).Alive = 0;
  world::Tplayer& me = Place(1, 480, 480, 1);
  bot::BotStep(g);
  EXPECT_EQ(me.Angle, 356);  // 1 - 5, not towards 359 through 0 by +step
}

TEST_F(BotOnRouteTest, DeadOrReplayingDoesNothing) {
  Place(2, 100, 800, 0);
  world::Tplayer& me = Place(1, 480, 480, 90);
  me.Speed = -4;
  me.Alive = 0;
  bot::BotStep(g);
  EXPECT_EQ(me.Speed, -4);
  EXPECT_EQ(me.Angle, 90);

  me.Alive = 1;
  g.Replaying = 1;
  bot::BotStep(g);
  EXPECT_EQ(me.Speed, -4);
  EXPECT_EQ(me.Angle, 90);
}

TEST_F(BotTest, RouteAdvancesAndWrapsToTheFirstWaypoint) {
  SetRoute(1, {{500, 300}, {600, 300}, {520, 510}});
  g.bot.BotRoute = 1;
  Place(2, 100, 800, 0).Alive = 0;

  g.bot.BotWaypoint = 2;  // next is 3, 14.1 px from the centre (510, 500)
  Place(1, 490, 480, 0);
  bot::BotStep(g);
  EXPECT_EQ(g.bot.BotWaypoint, 3);

  Place(1, 470, 270, 0);  // centre (490, 290), 14.1 px from waypoint 1
  bot::BotStep(g);
  EXPECT_EQ(g.bot.BotWaypoint, 1);

  Place(1, 100, 100, 0);  // far from waypoint 2: stays
  bot::BotStep(g);
  EXPECT_EQ(g.bot.BotWaypoint, 1);
}

TEST_F(BotTest, MapWithoutRoutesHeadsForRecordOne) {
  // All counts 0: route 1, point 1 is whatever record 1 holds.
  g.world.routes.RoutePoints[0].x[0] = 800;
  g.world.routes.RoutePoints[0].y[0] = 500;
  g.bot.BotRoute = 1;
  g.bot.BotWaypoint = 0;
  Place(2, 100, 800, 0).Alive = 0;
  world::Tplayer& me = Place(1, 480, 480, 0);
  bot::BotStep(g);
  EXPECT_EQ(me.Angle, 5);  // towards heading 90
  EXPECT_EQ(me.Walking, 0);

  Place(1, 775, 475, 90);  // centre (795, 500): reached, wraps to 1
  bot::BotStep(g);
  EXPECT_EQ(g.bot.BotWaypoint, 1);
}

TEST_F(BotTest, ChooseBotRoutePicksAmongTheRoutesBeforeTheFirstEmptyOne) {
  SetRoute(1, {{10, 10}});
  SetRoute(2, {{10, 10}});
  SetRoute(3, {{10, 10}});
  SetRoute(5, {{10, 10}});  // behind the empty route 4: never chosen
  std::set<int> chosen;
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    g.rng.Seed(seed);
    bot::ChooseBotRoute(g, 500, 500);
    chosen.insert(g.bot.BotRoute);
  }
  EXPECT_EQ(chosen, (std::set<int>{1, 2, 3}));
}

TEST_F(BotTest, ChooseBotRouteWithoutRoutesTakesRouteOne) {
  g.bot.BotRoute = 4;
  g.bot.BotWaypoint = 7;
  bot::ChooseBotRoute(g, 500, 500);
  EXPECT_EQ(g.bot.BotRoute, 1);
  EXPECT_EQ(g.bot.BotWaypoint, 7);  // no waypoint near: kept
}

TEST_F(BotTest, ChooseBotRouteStartsAtTheWaypointUnderTheSpawn) {
  // Spawn (100, 100): centre (120, 120).  Point 2 is 10 px away (not below
  // 10), point 3 is 7.07 px away.
  SetRoute(1, {{300, 300}, {130, 120}, {125, 125}, {120, 120}});
  g.bot.BotWaypoint = 9;
  bot::ChooseBotRoute(g, 100, 100);
  EXPECT_EQ(g.bot.BotRoute, 1);
  EXPECT_EQ(g.bot.BotWaypoint, 3);
}

// Player 1 at centre (500, 500) faces its waypoint straight up; player 2
// stands to the right at the given distance.  Seeing him turns player 1
// towards heading 90 (+5); not seeing him leaves it walking up.
class BotSightTest : public BotOnRouteTest {
 protected:
  // Returns the angle after one step.
  int StepWithOpponentAt(int dx, int dy) {
    world::Tplayer& me = Place(1, 480, 480, 0);
    Give(me, 3, 50);
    me.CurrentWeapon = 3;
    me.FireDelay = 10;  // no firing in these cases
    Place(2, 480 + dx, 480 + dy, 0);
    bot::BotStep(g);
    return me.Angle;
  }
};

TEST_F(BotSightTest, FixedCameraSeesAcrossTheMap) {
  g.settings.cameratype = 0;
  EXPECT_EQ(StepWithOpponentAt(400, 0), 5);
  g.settings.cameratype = 2;
  EXPECT_EQ(StepWithOpponentAt(400, 0), 5);
}

TEST_F(BotSightTest, CameraOneOnlySeesWithinTheScreen) {
  g.settings.cameratype = 1;
  EXPECT_EQ(StepWithOpponentAt(319, 0), 5);
  EXPECT_EQ(StepWithOpponentAt(320, 0), 0);  // 320 px apart: outside
  EXPECT_EQ(StepWithOpponentAt(400, 0), 0);
  EXPECT_EQ(StepWithOpponentAt(100, 239), 5);
  EXPECT_EQ(StepWithOpponentAt(100, 240), 0);
}

TEST_F(BotSightTest, WallsBlockTheSight) {
  WallColumn(600, 400, 600);
  EXPECT_EQ(StepWithOpponentAt(300, 0), 0);
  EXPECT_EQ(StepWithOpponentAt(80, 0), 5);  // in front of the wall
}

TEST_F(BotSightTest, DeadOpponentIsNotSeen) {
  world::Tplayer& me = Place(1, 480, 480, 0);
  Give(me, 3, 50);
  me.CurrentWeapon = 3;
  Place(2, 680, 480, 0).Alive = 0;
  bot::BotStep(g);
  EXPECT_EQ(me.Angle, 0);
  EXPECT_EQ(me.Walking, 1);
  EXPECT_FALSE(Fired());
}

TEST_F(BotSightTest, WithThePistolTheBotNeverHunts) {
  world::Tplayer& me = Place(1, 480, 480, 0);
  me.CurrentWeapon = 0;
  me.FireDelay = 10;
  Place(2, 680, 480, 0);
  bot::BotStep(g);
  EXPECT_EQ(me.Angle, 0);
  EXPECT_EQ(me.Walking, 1);
}

TEST_F(BotOnRouteTest, WithThePistolItStillFiresWhenTheRouteAimsAtHim) {
  world::Tplayer& me = Place(1, 480, 480, 0);
  me.CurrentWeapon = 0;
  Place(2, 480, 200, 0);  // straight ahead on the route
  bot::BotStep(g);
  EXPECT_TRUE(Fired());
}

// Player 2 straight ahead, 200 px up.
class BotFireTest : public BotOnRouteTest {
 protected:
  world::Tplayer& Setup(int weapon, int fire_delay) {
    world::Tplayer& me = Place(1, 480, 480, 0);
    Give(me, weapon, 50);
    me.CurrentWeapon = static_cast<uint8_t>(weapon);
    me.FireDelay = fire_delay;
    Place(2, 480, 280, 0);
    return me;
  }
};

TEST_F(BotFireTest, FiresWhenTheAimMeetsHimAndTheDelayIsOver) {
  Setup(3, 0);
  bot::BotStep(g);
  EXPECT_TRUE(Fired());
}

TEST_F(BotFireTest, WaitsForTheDelay) {
  Setup(3, 4);
  bot::BotStep(g);
  EXPECT_FALSE(Fired());
}

TEST_F(BotFireTest, RocketLauncherFiresThroughTheDelay) {
  Setup(6, 4);
  bot::BotStep(g);
  EXPECT_TRUE(Fired());
}

TEST_F(BotFireTest, AimBesideHimDoesNotFire) {
  Setup(3, 0);
  g.world.players[2]->x = 560;  // box 560..600, aim line near x 500
  bot::BotStep(g);
  EXPECT_FALSE(Fired());
}

// Weapon choice, with player 2 dead so that sight and fire stay out of it.
class BotWeaponTest : public BotOnRouteTest {
 protected:
  BotWeaponTest() { Place(2, 100, 800, 0).Alive = 0; }
  world::Tplayer& Me() { return Place(1, 480, 480, 0); }
};

TEST_F(BotWeaponTest, SwitchesUpToTheBestWeaponThroughNextWeapon) {
  world::Tplayer& me = Me();
  Give(me, 2, 10);
  Give(me, 5, 10);
  Give(me, 8, 10);
  me.CurrentWeapon = 2;
  bot::BotStep(g);
  EXPECT_EQ(me.CurrentWeapon, 8);
  EXPECT_EQ(me.FireDelay, 27);  // set by the weapon change
}

TEST_F(BotWeaponTest, KeepsTheBfg) {
  world::Tplayer& me = Me();
  Give(me, 8, 10);
  Give(me, 9, 100);
  me.CurrentWeapon = 9;
  bot::BotStep(g);
  EXPECT_EQ(me.CurrentWeapon, 9);
  EXPECT_EQ(me.FireDelay, 0);
}

TEST_F(BotWeaponTest, NeverSwitchesUpToTheBfg) {
  world::Tplayer& me = Me();
  Give(me, 4, 10);
  Give(me, 9, 100);
  me.CurrentWeapon = 4;
  bot::BotStep(g);
  EXPECT_EQ(me.CurrentWeapon, 4);
}

TEST_F(BotWeaponTest, IgnoresEmptyAndLowerWeapons) {
  world::Tplayer& me = Me();
  Give(me, 3, 10);
  Give(me, 5, 10);
  Give(me, 7, 0);  // owned but empty
  me.CurrentWeapon = 5;
  bot::BotStep(g);
  EXPECT_EQ(me.CurrentWeapon, 5);
}

TEST_F(BotWeaponTest, EmptyWeaponMovesOnThenTheBestIsTaken) {
  world::Tplayer& me = Me();
  Give(me, 3, 10);
  Give(me, 5, 0);
  me.CurrentWeapon = 5;
  bot::BotStep(g);
  EXPECT_EQ(me.CurrentWeapon, 0);  // the next loaded one after 5 wraps to 0
  bot::BotStep(g);
  EXPECT_EQ(me.CurrentWeapon, 3);
}

// Un-pinning.  Player 1's centre is at (520, 520) facing straight up at a
// wall bar 25 px above its box; the route leads up behind the bar.  The
// bot stands still under test (nothing moves it), so each step it walks
// counts as pinned.
class BotPinnedTest : public BotTest {
 protected:
  BotPinnedTest() {
    for (int x = 0; x < 1000; ++x) WallRow(x, 470, 475);
    g.bot.BotRoute = 1;
    Place(2, 100, 800, 0);  // alive, off every line the bot looks along
  }

  void WallRow(int x, int y0, int y1) {
    for (int y = y0; y <= y1; ++y) map().Walls[world::Tmap::WallIndex(x, y)] = 1;
  }
  // Opens the bar between x0 and x1.
  void Gap(int x0, int x1) {
    for (int x = x0; x < x1; ++x)
      for (int y = 470; y <= 475; ++y) map().Walls[world::Tmap::WallIndex(x, y)] = 0;
  }

  // `steps` bot steps, the bot moved `drift` px up after each.
  world::Tplayer& Run(int steps, double drift = 0) {
    world::Tplayer& me = *g.world.players[1];
    for (int k = 0; k < steps; ++k) {
      bot::BotStep(g);
      me.y -= drift;
    }
    return me;
  }
};

TEST_F(BotPinnedTest, RejoinsTheNearestWaypointOfItsRouteItCanWalkTo) {
  // 1 behind the bar, 2 to the east (reachable), 3 far to the south-west.
  SetRoute(1, {{520, 100}, {900, 520}, {100, 880}});
  g.bot.BotWaypoint = 3;  // heading for 1, straight up
  Place(1, 500, 500, 0);
  world::Tplayer& me = Run(20);  // the first step has no earlier position
  EXPECT_EQ(me.Walking, 1);
  EXPECT_EQ(g.bot.BotWaypoint, 3);
  Run(1);                           // the twentieth step in a row without moving
  EXPECT_EQ(g.bot.BotWaypoint, 1);  // steering for waypoint 2
  EXPECT_EQ(me.Walking, 0);
  EXPECT_EQ(me.Angle, 5);  // turning toward it, heading 90
  Run(17);
  EXPECT_EQ(me.Angle, 85);  // within the step of 90: walks
  EXPECT_EQ(me.Walking, 1);
}

TEST_F(BotPinnedTest, AWaypointBehindAGapIsReachable) {
  // Waypoint 1 is the nearest; behind the closed bar the bot takes 2.
  SetRoute(1, {{520, 200}, {900, 520}, {100, 880}});
  for (bool gap : {false, true}) {
    g.bot = bot::BotState();
    g.bot.BotWaypoint = 3;
    if (gap) Gap(480, 560);  // 80 px: the box passes
    Place(1, 500, 500, 0);
    world::Tplayer& me = Run(21);
    EXPECT_EQ(g.bot.BotWaypoint, gap ? 3 : 1) << gap;
    EXPECT_GT(g.bot.RejoinFrames, 0) << gap;
    EXPECT_EQ(me.Angle, gap ? 0 : 5) << gap;
  }
}

TEST_F(BotPinnedTest, TakesAnotherRouteWhenNoneOfItsOwnIsReachable) {
  SetRoute(1, {{520, 100}, {300, 100}});
  SetRoute(2, {{100, 880}, {900, 600}, {900, 880}});
  g.bot.BotWaypoint = 2;
  Place(1, 500, 500, 0);
  Run(21);
  EXPECT_EQ(g.bot.BotRoute, 2);
  EXPECT_EQ(g.bot.BotWaypoint, 1);  // steering for waypoint 2, the nearest
}

TEST_F(BotPinnedTest, TurnsAwayWhenNoWaypointIsReachable) {
  SetRoute(1, {{520, 100}, {300, 100}});
  SetRoute(2, {{800, 100}});
  g.bot.BotWaypoint = 2;
  Place(1, 500, 500, 0);
  world::Tplayer& me = Run(21);
  EXPECT_EQ(g.bot.BotRoute, 1);
  EXPECT_EQ(me.Angle, 5);  // toward 180, straight back from the wall
  Run(35);
  EXPECT_EQ(me.Angle, 175);  // within the step of 180
  EXPECT_EQ(me.Walking, 1);  // walks on, away from the wall
}

TEST_F(BotPinnedTest, WaypointsFarOutsideTheMapAreNeverReachable) {
  // Coordinates a lying map file may hold.
  SetRoute(1, {{2147483647, -2147483647 - 1}, {-2147483647 - 1, 2147483647}});
  g.bot.BotWaypoint = 2;
  Place(1, 500, 500, 45);  // facing waypoint 1, up and right
  Run(21);
  EXPECT_GT(g.bot.DetourFrames, 0);  // turned away instead
}

TEST_F(BotPinnedTest, OnePixelAFrameIsNotPinned) {
  SetRoute(1, {{520, 100}, {900, 520}, {100, 880}});
  struct Case {
    double drift;
    bool rejoined;
  } cases[] = {{0.9, true}, {1.0, false}};
  for (const Case& c : cases) {
    g.bot = bot::BotState();
    g.bot.BotWaypoint = 3;
    Place(1, 500, 500, 0);
    Run(21, c.drift);
    EXPECT_EQ(g.bot.BotWaypoint != 3, c.rejoined) << c.drift;
  }
}

TEST_F(BotPinnedTest, DoesNotWalkThroughPlayerTwo) {
  // Waypoint 2 is the nearest, but player 2 stands on the way to it.
  SetRoute(1, {{520, 100}, {700, 520}, {100, 880}});
  Place(2, 590, 500, 0);
  g.bot.BotWaypoint = 3;
  Place(1, 500, 500, 0);
  Run(21);
  EXPECT_EQ(g.bot.BotWaypoint, 2);  // steering for waypoint 3
}

// A close fight: the bot walks into player 2 and the boxes stop each
// other.  Standing there is fighting, not being pinned: the bot keeps
// facing him and firing however long it lasts.
TEST_F(BotTest, PressedAgainstTheOpponentItSeesKeepsFightingHim) {
  struct Case {
    int bot_x, bot_y, angle, foe_x, foe_y;
  } cases[] = {
      {260, 40, 90, 300, 40},     // he stands east of it
      {260, 40, 180, 260, 80},    // south
      {260, 100, 0, 270, 60},     // north, a little to the side
      {300, 300, 225, 260, 340},  // south-west, corners touching
  };
  SetRoute(1, {{52, 61}, {52, 600}, {600, 600}});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.bot_x) + "," + std::to_string(c.bot_y) + " -> " +
                 std::to_string(c.foe_x) + "," + std::to_string(c.foe_y));
    g.bot = bot::BotState();
    g.bot.BotRoute = 1;
    world::Tplayer& me = Place(1, c.bot_x, c.bot_y, c.angle);
    Give(me, 2, 1000);
    me.CurrentWeapon = 2;
    Place(2, c.foe_x, c.foe_y, (c.angle + 180) % 360);
    const double toward = world::WrapAngle(
        world::Rnd(world::Degrees(std::atan2(c.foe_y - c.bot_y, c.foe_x - c.bot_x))) + 90);
    int shots = 0;
    for (int frame = 0; frame < 100; ++frame) {
      g.world.EventFlags1 = 0;
      bot::BotStep(g);  // nothing moves it: the opponent's box stops every step
      shots += Fired();
      const int off = std::abs(me.Angle - static_cast<int>(toward));
      ASSERT_LE(std::min(off, 360 - off), 20) << "turned away at frame " << frame;
    }
    EXPECT_GE(shots, 1);
    EXPECT_EQ(g.bot.RejoinFrames, 0);
    EXPECT_EQ(g.bot.DetourFrames, 0);
  }
}

}  // namespace
