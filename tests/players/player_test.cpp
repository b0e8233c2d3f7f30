// The player entity: turning, walking against walls and the other player,
// the walk animation, dying, the dropped weapon, respawn and the spawn
// choice, drawing by camera type, and player 2's mouse buttons.
#include <gtest/gtest.h>

#include <cmath>

#include "game/world/geometry.h"
#include "platform/draw.h"
#include "players_fixture.h"

namespace players_test {
namespace {

// The angle has to come out modulo a full circle, so a delta may span many turns: 200 - 600 is
// -400, and two turns added give 320; 10 + 166666 is 166676, which is 356 past 462 turns. Adding
// or taking away 360 once would fail both rows.
TEST(PlayerTurn, WrapsIntoRangeWhateverTheSize) {
  struct Case {
    int from, delta, to;
  } cases[] = {{355, 10, 5},   {5, -10, 355},    {0, -1, 359}, {359, 1, 0},      {100, 0, 100},
               {200, 600, 80}, {200, -600, 320}, {0, 720, 0},  {10, 166666, 356}};
  platform::HeadlessBackend backend;
  game::TGameform g(backend, "/nonexistent");
  for (const Case& c : cases) {
    // The player is built directly and never enters g.world.players, so the row's start angle
    // reaches Turn with no update in between.
    world::Tplayer p(g, 0, 0, c.from, 2);
    p.Turn(c.delta);
    EXPECT_EQ(p.Angle, c.to) << c.from << " + " << c.delta;
  }
}

// The table index advances before the read, and the variant is the stored value plus one: entry 1
// holds 2, so player 1 gets 3 and the index stands at 1. Player 2 then reads entry 2, a 0, and
// gets 1.
TEST_F(PlayersTest, CreationTakesTheNextDeathVariantAndRoundedPosition) {
  g.world.DeathAnimTable[1] = 2;
  g.world.DeathAnimTable[2] = 0;
  world::Tplayer& p = Place(1, 100.5, 201.5, 0);
  EXPECT_EQ(p.DeathVariant, 3);
  EXPECT_EQ(g.world.DeathAnimIndex, 1);
  EXPECT_EQ(p.PrevX, 100);  // halves go to the even neighbour
  EXPECT_EQ(p.PrevY, 202);
  EXPECT_EQ(Place(2, 0, 0).DeathVariant, 1);
  EXPECT_EQ(p.Health, 100);
  EXPECT_EQ(p.Ammo[0], 999);
  EXPECT_EQ(p.OwnedWeapons[0], 1);
  EXPECT_EQ(p.OwnedWeapons[1], 0);
}

TEST_F(PlayersTest, PlayerOneCreatedWithTheBotOnPicksItsRoutePoint) {
  // Route 1 only; its point 2 lies 5 px from the centre of a spawn at (100, 100).
  g.world.routes.RouteLength[0] = 3;
  g.world.routes.RoutePoints[1].x[0] = 125;
  g.world.routes.RoutePoints[1].y[0] = 120;
  g.bot.BotWaypoint = 9;
  Place(1, 100, 100, 0);
  EXPECT_EQ(g.bot.BotWaypoint, 9);  // bot off: untouched
  Place(2, 100, 100, 0);
  EXPECT_EQ(g.bot.BotWaypoint, 9);  // player 2 never steers the bot
  g.settings.p1bot = 1;
  Place(1, 100, 100, 0);
  // The arrays count from 0 but the bot counts from 1: the point stored at RoutePoints[1].x[0] is
  // route 1, waypoint 2.
  EXPECT_EQ(g.bot.BotRoute, 1);
  EXPECT_EQ(g.bot.BotWaypoint, 2);
}

// Angle 0 points up the screen, where y falls, and a negative speed walks backwards: facing down
// at 180 with speed -4 also takes y from 300 to 296. PrevX and PrevY keep the place where the step
// began.
TEST_F(PlayersTest, WalkingMovesAlongTheAngleBySpeed) {
  struct Case {
    int angle, speed;
    double dx, dy;
  } cases[] = {{0, 4, 0, -4}, {90, 4, 4, 0}, {180, -4, 0, -4}, {270, 4, -4, 0}};
  for (const Case& c : cases) {
    world::Tplayer& p = Place(1, 300, 300, c.angle);
    p.Walking = 1;
    p.Speed = c.speed;
    p.Update(g);
    EXPECT_NEAR(p.x, 300 + c.dx, 1e-9) << c.angle;
    EXPECT_NEAR(p.y, 300 + c.dy, 1e-9) << c.angle;
    EXPECT_EQ(p.PrevX, 300);
    EXPECT_EQ(p.PrevY, 300);
  }
}

// A walk picture of three 40-wide frames, without a gap after the last.
void ThreeFrameWalk(game::TGameform& g) {
  // 3 * 41 - 1 is 122 pixels: three 40-pixel patterns with the one-pixel skip set by the fixture
  // between them.
  platform::Picture& walk = *g.images.Find("pl1walk");
  walk.NewImage(3 * 41 - 1, 40);
  walk.SetPatternSize(40, 40);
}

TEST_F(PlayersTest, ReplayAnimatesTheWalkWithoutMoving) {
  ThreeFrameWalk(g);
  g.Replaying = 1;
  world::Tplayer& p = Place(1, 300, 300, 90);
  p.Walking = 1;
  p.Update(g);
  EXPECT_EQ(p.x, 300);
  EXPECT_EQ(p.AnimCounter, 1);
}

// The counter runs over twice the pattern count, 0 to 5 for three patterns. It starts at 0, so the
// first update gives 1 and the sixth wraps back to 0.
TEST_F(PlayersTest, WalkAnimationShowsEachPatternTwiceAndStandingShowsPatternZero) {
  ThreeFrameWalk(g);
  ASSERT_EQ(g.images.Find("pl1walk")->PatternCount(), 3);
  world::Tplayer& p = Place(1, 300, 300, 90);
  p.Walking = 1;
  std::vector<int> counters;
  for (int k = 0; k < 7; ++k) {
    p.x = 300;  // keep clear of the map edge
    p.Update(g);
    counters.push_back(p.AnimCounter);
  }
  EXPECT_EQ(counters, (std::vector<int>{1, 2, 3, 4, 5, 0, 1}));
  p.Walking = 0;
  p.Update(g);
  EXPECT_EQ(p.AnimCounter, 0);
}

TEST_F(PlayersTest, WalkingUpStopsShortOfAWall) {
  Wall(0, 100, 639, 110);
  world::Tplayer& p = Place(1, 300, 200, 0);
  p.Walking = 1;
  double last = p.y;
  // Three frames in a row at the same y count as stopped; the limit of 40 frames ends the loop if
  // the player never settles.
  int still = 0;
  for (int k = 0; k < 40 && still < 3; ++k) {
    p.Update(g);
    still = p.y == last ? still + 1 : 0;
    last = p.y;
  }
  EXPECT_EQ(still, 3) << "never stopped";
  // The test square (y+3 .. y+37) keeps clear of the wall's last row 110.
  EXPECT_GT(world::Rnd(p.y) + 3, 110);
  // A small gap is allowed: a rounded y of 108 to 115 passes, which puts the top of the test
  // square on rows 111 to 118.
  EXPECT_LE(world::Rnd(p.y) + 3, 110 + 8);
}

TEST_F(PlayersTest, WalkingIntoTheOtherPlayerStopsAtItsBox) {
  world::Tplayer& p1 = Place(1, 100, 300, 90);
  world::Tplayer& p2 = Place(2, 150, 300, 0);
  p1.Walking = 1;
  for (int k = 0; k < 10; ++k) UpdatePlayers();
  // Boxes are 40 wide, so player 1 may reach x = 110 against player 2 at 150. With the lower bound
  // of 106 it must stop within 4 pixels of contact, and without pushing player 2.
  EXPECT_LE(p1.x + 40, p2.x);
  EXPECT_GE(p1.x, 106);
  EXPECT_EQ(p2.x, 150);
}

TEST_F(PlayersTest, ClampsToTheMapAndResetsThePreviousPosition) {
  // The far limits are the map size less the 40-pixel body: 640 - 40 = 600 and 480 - 40 = 440.
  struct Case {
    double x, y, want_x, want_y;
  } cases[] = {{-5, 100, 0, 100}, {100, -3, 100, 0}, {610, 100, 600, 100}, {100, 455, 100, 440}};
  for (const Case& c : cases) {
    world::Tplayer& p = Place(1, c.x, c.y, 0);
    p.Update(g);
    EXPECT_EQ(p.x, c.want_x);
    EXPECT_EQ(p.y, c.want_y);
    EXPECT_EQ(p.PrevX, world::Rnd(c.want_x));
    EXPECT_EQ(p.PrevY, world::Rnd(c.want_y));
  }
}

// A weapon falls into an empty cell, an item already lying there (kind 21) stays, and weapon 0
// leaves nothing behind.
TEST_F(PlayersTest, TheFirstDeadUpdateDropsTheCurrentWeapon) {
  struct Case {
    int weapon;
    int16_t kind_before;
    int16_t kind_after;
    uint8_t dropped_after;
  } cases[] = {{3, 0, 3, 1}, {3, 21, 21, 0}, {0, 0, 0, 0}};
  for (const Case& c : cases) {
    // A new map for each row clears the item and the Dropped mark left by the row before.
    g.world.map = OpenMap();
    world::Tplayer& p = Place(1, 100, 100, 0);  // centre (120, 120): cell (6, 6)
    g.world.map->Items[6][6].Kind = c.kind_before;
    // Starts above zero so that the 0 checked below proves the drop reset it.
    g.world.map->Items[6][6].RespawnTimer = 5;
    p.CurrentWeapon = static_cast<uint8_t>(c.weapon);
    p.Alive = 0;
    p.Update(g);
    EXPECT_EQ(p.AnimCounter, 1);
    EXPECT_EQ(g.world.map->Items[6][6].Kind, c.kind_after) << c.weapon;
    EXPECT_EQ(g.world.map->Dropped[6][6], c.dropped_after);
    if (c.dropped_after) {
      EXPECT_EQ(g.world.map->Items[6][6].RespawnTimer, 0);
    }
  }
}

TEST_F(PlayersTest, OnlyTheFirstDeadUpdateDrops) {
  world::Tplayer& p = Place(1, 100, 100, 0);
  p.CurrentWeapon = 5;
  p.Alive = 0;
  p.Update(g);
  g.world.map->Items[6][6].Kind = 0;  // taken by the other player
  // A second drop would fill the emptied cell with kind 5 again.
  p.Update(g);
  EXPECT_EQ(g.world.map->Items[6][6].Kind, 0);
}

TEST_F(PlayersTest, RespawnAfter120DeadUpdatesWithAFreshPlayer) {
  // With the same point in every entry, the place of the respawn does not depend on where
  // SpawnIndex stands. Player 1 is far from that point, so it is not refused.
  for (int k = 0; k < 101; ++k) g.world.SpawnTable[k] = 4;  // spawn point (260, 20)
  g.world.DeathAnimTable[1] = 1;
  Place(1, 500, 300, 0);
  world::Tplayer* dead = &Place(2, 100, 300, 45);
  dead->Alive = 0;
  dead->Health = -20;
  dead->Armor = 50;
  dead->CurrentWeapon = 0;
  dead->OwnedWeapons[6] = 1;
  g.world.Gibbed2 = 1;
  for (int k = 0; k < 119; ++k) UpdatePlayers();
  ASSERT_EQ(g.world.Player(2), dead);
  EXPECT_EQ(dead->AnimCounter, 119);
  EXPECT_TRUE(Played().empty());

  UpdatePlayers();
  world::Tplayer* fresh = g.world.Player(2);
  // The old object lives until UpdatePlayers clears the retired list, so the new one cannot share
  // its address. From here on dead may be compared but not dereferenced.
  ASSERT_NE(fresh, dead);
  EXPECT_EQ(fresh->Number, 2);
  EXPECT_EQ(fresh->Alive, 1);
  EXPECT_EQ(fresh->x, 260);
  EXPECT_EQ(fresh->y, 20);
  EXPECT_EQ(fresh->Angle, 0);
  EXPECT_EQ(fresh->Health, 100);
  EXPECT_EQ(fresh->Armor, 0);
  EXPECT_EQ(fresh->OwnedWeapons[6], 0);
  EXPECT_EQ(g.world.Gibbed2, 0);
  // The effect starts 20 pixels up and left of the player: 260 - 20 = 240 and 20 - 20 = 0.
  EXPECT_EQ(g.world.spawn_effect[2].x, 240);
  EXPECT_EQ(g.world.spawn_effect[2].y, 0);
  EXPECT_EQ(g.world.spawn_effect[2].counter, 0);
  EXPECT_EQ(Played(), (std::vector<std::string>{"respawn"}));
  EXPECT_TRUE(g.world.retired.empty());
}

TEST_F(PlayersTest, RespawnUnderTheFrameLoopKeepsTheOldObjectUntilTheUpdateEnds) {
  Place(1, 500, 300, 0);
  world::Tplayer& dead = Place(2, 100, 300, 0);
  dead.Alive = 0;
  dead.AnimCounter = 119;
  // Update is called directly because UpdatePlayers would clear the retired list, and with it the
  // object that dead refers to.
  dead.Update(g);  // replaces itself; the rest of the update ran on it
  ASSERT_EQ(g.world.retired.size(), 1u);
  EXPECT_EQ(g.world.retired[0].get(), &dead);
  EXPECT_EQ(dead.AnimCounter, 120);
}

TEST_F(PlayersTest, SpawnChoiceSkipsPointsTouchingTheOtherPlayer) {
  // Point 3 is (200, 20): the other player's box touches it.
  g.world.SpawnTable[1] = 3;
  g.world.SpawnTable[2] = 3;
  g.world.SpawnTable[3] = 7;  // (440, 20)
  world::Tplayer& other = Place(1, 200, 20, 0);
  // Reading starts at entry 1. Entries 1 and 2 name the blocked point and are passed over; entry 3
  // is taken, and SpawnIndex stays on it.
  const world::SpawnPoint s = world::ChooseSpawnPoint(g, other);
  EXPECT_EQ(s.x, 440);
  EXPECT_EQ(g.world.SpawnIndex, 3);
}

TEST_F(PlayersTest, SpawnChoiceCountsBoxesFortyApartAsTouching) {
  g.world.map->SpawnPoints[0] = {140, 20};  // exactly 40 to the right: touching
  g.world.map->SpawnPoints[1] = {141, 20};
  g.world.SpawnTable[1] = 0;
  g.world.SpawnTable[2] = 1;
  world::Tplayer& other = Place(1, 100, 20, 0);
  EXPECT_EQ(world::ChooseSpawnPoint(g, other).x, 141);
}

TEST_F(PlayersTest, SpawnChoiceFallsBackToTheFarthestPointWhenAllTouch) {
  // The points run from x = 100 to 136, at most 36 from the player, so none is free. The farthest
  // one, 136, has to win.
  for (int k = 0; k < world::kSpawnPoints; ++k) g.world.map->SpawnPoints[k] = {100 + 4 * k, 100};
  for (int k = 0; k < 101; ++k) g.world.SpawnTable[k] = static_cast<uint8_t>(k % 10);
  g.world.SpawnIndex = 17;
  world::Tplayer& other = Place(1, 100, 100, 0);
  const world::SpawnPoint s = world::ChooseSpawnPoint(g, other);
  EXPECT_EQ(s.x, 136);
  EXPECT_EQ(s.y, 100);
  EXPECT_EQ(g.world.SpawnIndex, 17);  // one full pass of the table
}

// A solid 40x40 walk frame in red, so that the body shows on the surface.
void RedWalkPicture(game::TGameform& g, int n) {
  platform::Picture& walk = *g.images.Find(n == 1 ? "pl1walk" : "pl2walk");
  walk.NewImage(40, 40);
  for (int x = 0; x < 40; ++x)
    for (int y = 0; y < 40; ++y) walk.SetPixel(x, y, platform::MakeColor(255, 0, 0));
  walk.SetPatternSize(40, 40);
  walk.Restore();
  g.models[n].walkx = 40;
  g.models[n].walky = 40;
}

TEST_F(PlayersTest, PlayerTwoIsDrawnByCameraType) {
  struct Case {
    int camera;
    int px, py;  // a screen point inside the body, or -1 for not drawn
  } cases[] = {{0, 120, 70}, {1, 320, 240}, {2, -1, -1}};
  RedWalkPicture(g, 2);
  for (const Case& c : cases) {
    // Wipes the body drawn for the row before, which would spoil the count of coloured pixels.
    g.surface.Fill(0);
    g.settings.cameratype = static_cast<uint8_t>(c.camera);
    g.world.CameraX = 50;  // ignored for player 2
    g.world.CameraY = 50;
    Place(2, 100, 50, 0).Update(g);
    int coloured = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) coloured += g.surface.PixelAt(x, y) != 0;
    if (c.px < 0) {
      EXPECT_EQ(coloured, 0) << c.camera;
    } else {
      // 0xF800 is full red in 16-bit 5-6-5 colour. The body reaches 20 pixels to either side of
      // its centre, so a point 25 to the left must be blank; together the two checks pin down its
      // place.
      EXPECT_EQ(g.surface.PixelAt(c.px, c.py), 0xF800) << c.camera;
      EXPECT_EQ(g.surface.PixelAt(c.px - 25, c.py), 0) << c.camera;
    }
  }
}

TEST_F(PlayersTest, PlayerOneIsDrawnRelativeToTheCamera) {
  RedWalkPicture(g, 1);
  g.world.CameraX = 200;
  g.world.CameraY = 170;
  Place(1, 100, 50, 0).Update(g);
  // The camera offset is added to the map position: the body's centre (120, 70) plus (200, 170) is
  // (320, 240).
  EXPECT_EQ(g.surface.PixelAt(320, 240), 0xF800);
  EXPECT_EQ(g.surface.PixelAt(120, 70), 0);
}

TEST_F(PlayersTest, DeadPlayersAreNotDrawnByTheirUpdate) {
  RedWalkPicture(g, 1);
  world::Tplayer& p = Place(1, 100, 50, 0);
  p.Alive = 0;
  p.Update(g);
  EXPECT_EQ(g.surface.PixelAt(120, 70), 0);
}

// Button 1 sets MouseFire and button 2 changes the weapon, here from 0 to 3. In the main menu both
// are ignored, and changing weapon during a match leaves the fire flag set.
TEST_F(PlayersTest, MouseButtonsSteerPlayerTwoOnlyInAMatch) {
  world::Tplayer& p2 = Place(2, 100, 100, 0);
  p2.OwnedWeapons[3] = 1;
  p2.Ammo[3] = 10;
  g.GameState = game::gsMainMenu;
  world::ScrMouseDown(g, 1);
  world::ScrMouseDown(g, 2);
  EXPECT_EQ(g.MouseFire, 0);
  EXPECT_EQ(p2.CurrentWeapon, 0);

  g.GameState = game::gsMatch;
  world::ScrMouseDown(g, 1);
  EXPECT_EQ(g.MouseFire, 1);
  world::ScrMouseDown(g, 2);
  EXPECT_EQ(p2.CurrentWeapon, 3);
  EXPECT_EQ(g.MouseFire, 1);
  g.GameState = game::gsConsole;
  world::ScrMouseUp(g, 2);  // any button, in any state
  EXPECT_EQ(g.MouseFire, 0);
}

}  // namespace
}  // namespace players_test
