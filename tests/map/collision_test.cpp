// Wall grid edges, the movement resolution against walls and players, and
// the on-screen test.
#include "game/world/collision.h"

#include <gtest/gtest.h>

#include "game/world/geometry.h"
#include "game/world/player.h"
#include "tests/map/map_fixture.h"

namespace {

using maptest::GameWithMap;
using maptest::MakeKmp;

// One frame of walking as the player update does it.
void Step(game::TGameform& g, world::Tplayer& p, int angle) {
  // The previous position must be stored before x and y change, otherwise it would equal the new
  // one and there would be no earlier place to fall back to. It is kept in whole pixels.
  p.PrevX = world::Rnd(p.x);
  p.PrevY = world::Rnd(p.y);
  // Four pixels per frame along the angle. 180 is straight down, and angles between 90 and 180 go
  // right and down.
  p.x += world::DirX(angle) * 4;
  p.y += world::DirY(angle) * 4;
  world::ResolveWallCollision(g, p);
}

std::unique_ptr<world::Tplayer> MakePlayer(game::TGameform& g, int number, double x, double y) {
  auto p = std::make_unique<world::Tplayer>(g, x, y, 0, number);
  // The fields are set again after construction so that the tests do not depend on the state a new
  // player starts in. Equal current and previous positions mean the player has not moved yet.
  p->Number = number;
  p->x = x;
  p->y = y;
  p->PrevX = world::Rnd(x);
  p->PrevY = world::Rnd(y);
  p->Alive = 1;
  p->Health = 100;
  return p;
}

TEST(WallGrid, EdgesOfTheGrid) {
  std::vector<uint8_t> f = MakeKmp(640, 480, 1);
  // A pixel is floor when it equals the empty index. The grid beyond the picture holds 0, so with
  // index 1 that border is wall.
  f[296 + 3152] = 1;  // every map pixel is floor
  GameWithMap w(f);
  ASSERT_TRUE(w.ok);
  const world::Tmap& m = w.map();
  EXPECT_FALSE(world::IsWall(m, 0, 0));
  EXPECT_FALSE(world::IsWall(m, 639, 479));
  EXPECT_TRUE(world::IsWall(m, 640, 10)) << "x = Width reads 0";
  EXPECT_TRUE(world::IsWall(m, 10, 480)) << "y = Height reads 0";
  EXPECT_TRUE(world::IsWall(m, -1, 10));
  // The last cell of the grid, whose coordinates run from -1 to 1289 and from -1 to 969.
  EXPECT_TRUE(world::IsWall(m, 1289, 969));
  // Outside the grid's range counts as wall and reads nothing.
  for (auto [x, y] : {std::pair{-2, 0}, {0, -2}, {1290, 0}, {0, 970}, {-100000, 5}, {5, 1 << 30}})
    EXPECT_TRUE(world::IsWall(m, x, y)) << x << "," << y;
  EXPECT_TRUE(world::IsBlocked(m, -1, 5));
  EXPECT_TRUE(world::IsBlocked(m, 641, 5));
  EXPECT_TRUE(world::IsBlocked(m, 640, 5)) << "x = Width is tested against the grid";
  EXPECT_FALSE(world::IsBlocked(m, 639, 479));
}

TEST(WallGrid, XEqualToWidthIsReadNotCountedOutside) {
  // With empty index 0 the zero border past the map is floor.
  GameWithMap w(MakeKmp(640, 480, 0));
  // The border reads as floor here, so x = 640 and y = 480 are blocked only if the limit test
  // counts them as outside. It does not; outside begins at 641 and 481.
  EXPECT_FALSE(world::IsBlocked(w.map(), 640, 480));
  EXPECT_TRUE(world::IsBlocked(w.map(), 641, 480));
  EXPECT_TRUE(world::IsBlocked(w.map(), 640, 481));
}

// The player's lower edge is tested at y + 37. Steps of 4 px from 200 can come to rest at y = 256,
// which leaves 300 - 293 - 1 = 6 free rows. The four starts cover each remainder of the step,
// hence the range of 4 to 7.
TEST(WallCollision, WalkingDownStopsOneStepShortOfAWall) {
  std::vector<uint8_t> f = MakeKmp(640, 480);
  maptest::PaintRect(f, 640, 0, 300, 640, 480, 1);
  GameWithMap w(f);
  for (double start : {200.0, 201.0, 202.0, 203.0}) {
    SCOPED_TRACE(start);
    auto p = MakePlayer(w.g, 2, 100, start);
    for (int frame = 0; frame < 60; ++frame) Step(w.g, *p, 180);
    const int free_rows = 300 - (world::Rnd(p->y) + 37) - 1;
    EXPECT_GE(free_rows, 4);
    EXPECT_LE(free_rows, 7);
    EXPECT_DOUBLE_EQ(p->x, 100);
  }
}

TEST(WallCollision, DiagonalIntoAVerticalWallKeepsTheVerticalMotion) {
  std::vector<uint8_t> f = MakeKmp(640, 480);
  maptest::PaintRect(f, 640, 300, 0, 640, 480, 1);
  GameWithMap w(f);
  auto p = MakePlayer(w.g, 1, 200, 50);
  // About 2.8 px to the right per frame, so 40 frames are more than enough to cover the 63 px to
  // the wall.
  for (int frame = 0; frame < 40; ++frame) Step(w.g, *p, 135);
  const double x_stopped = p->x, y_before = p->y;
  EXPECT_LT(world::Rnd(x_stopped) + 37, 300);
  for (int frame = 0; frame < 10; ++frame) Step(w.g, *p, 135);
  // Exact equality is meant: pushing on against the wall must not creep by even a fraction.
  EXPECT_EQ(p->x, x_stopped);
  EXPECT_GT(p->y, y_before + 25) << "about 2.8 px down per frame";
}

TEST(WallCollision, SlidesAlongAWallMetAtAnAngle) {
  std::vector<uint8_t> f = MakeKmp(640, 480);
  maptest::PaintRect(f, 640, 0, 300, 640, 480, 1);
  GameWithMap w(f);
  auto p = MakePlayer(w.g, 1, 100, 200);
  for (int frame = 0; frame < 60; ++frame) Step(w.g, *p, 150);
  EXPECT_LT(world::Rnd(p->y) + 37, 300);
  // At 150 degrees the sideways part is 2 px per frame, 120 px in 60 frames. The bound of 114 px
  // leaves room for a few lost steps but not for a player who sticks to the wall.
  EXPECT_GT(p->x, 100 + 60 * 1.9);
}

// The other player's position and condition, and where the moving player should end up.
struct OverlapCase {
  const char* name;
  double ox, oy;
  uint8_t alive;
  int16_t health;
  int anim;
  double want_x, want_y;
};

TEST(PlayerOverlap, Table) {
  // The player moved from (96, 100) to (100, 100); o is the other player.
  // "pl2die1" has 6 patterns, so its death animation runs 18 frames.
  const OverlapCase cases[] = {
      {"touching exactly", 140, 100, 1, 100, 0, 100, 100},
      {"39.5 apart overlaps, x reverted", 139.5, 100, 1, 100, 0, 96, 100},
      {"corpse during animation blocks", 139.5, 100, 0, -51, 17, 96, 100},
      {"corpse after animation", 139.5, 100, 0, -51, 18, 100, 100},
      {"gibbed corpse", 139.5, 100, 0, -52, 0, 100, 100},
      {"x revert not enough: y reverted", 100, 139.5, 1, 100, 0, 100, 96},
  };
  // Players need 40 px between them. At 39.5 px the move is undone to x = 96. A corpse with health
  // -51 blocks until its animation ends, while one at -52 does not block at all. In the last case
  // x has not changed, so undoing it does not help and y goes back to 96.
  for (const OverlapCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameWithMap w(MakeKmp(640, 480));
    platform::Picture& die = w.g.images.Add("pl2die1");
    // A sheet of 180 by 30 pixels cut into 30-pixel patterns gives the 6 patterns, each shown for
    // 3 frames.
    die.NewImage(6 * 30, 30);
    die.SetPatternSize(30, 30);
    auto& players = w.g.world.players;
    players[1] = MakePlayer(w.g, 1, 100, 100);
    players[2] = MakePlayer(w.g, 2, c.ox, c.oy);
    players[2]->Alive = c.alive;
    players[2]->Health = c.health;
    players[2]->AnimCounter = c.anim;
    players[2]->DeathVariant = 1;
    // The previous position lies 4 px back on the axis along which the players meet.
    bool vertical = c.oy != 100;
    players[1]->PrevX = vertical ? 100 : 96;
    players[1]->PrevY = vertical ? 96 : 100;
    world::ResolvePlayerOverlap(w.g, *players[1]);
    EXPECT_EQ(players[1]->x, c.want_x);
    EXPECT_EQ(players[1]->y, c.want_y);
  }
}

// The corpse is only 20 px away, yet x stays at 100: without a picture the animation has length
// zero and counts as finished.
TEST(PlayerOverlap, MissingDeathPictureMeansNoAnimation) {
  GameWithMap w(MakeKmp(640, 480));
  auto& players = w.g.world.players;
  players[1] = MakePlayer(w.g, 1, 100, 100);
  players[1]->PrevX = 96;
  players[2] = MakePlayer(w.g, 2, 120, 100);
  players[2]->Alive = 0;
  players[2]->Health = 0;
  world::ResolvePlayerOverlap(w.g, *players[1]);
  EXPECT_EQ(players[1]->x, 100);
}

struct ScreenCase {
  int width;
  int camera;
  int camx, camy;
  double x, y;
  bool want;
};

// On a 640-wide map everything counts as on screen. On a 1280-wide map the rounded position may
// lie 20 px outside a 640 by 480 view: -20 to 659 across, up to 499 down. Camera 1 adds its offset
// first, so 480 - 500 = -20 is still visible and 479 is not. Cameras 2 and 7 show nothing there.
TEST(IsOnScreen, Table) {
  const ScreenCase cases[] = {
      {640, 0, 0, 0, 5000, 5000, true},       {640, 1, 0, 0, -500, 0, true},
      {640, 2, 0, 0, 10, 10, true},           {1280, 0, 0, 0, -20, 0, true},
      {1280, 0, 0, 0, -21, 0, false},         {1280, 0, 0, 0, 659, 499, true},
      {1280, 0, 0, 0, 660, 10, false},        {1280, 0, 0, 0, 10, 500, false},
      {1280, 0, 0, 0, 659.4, 10, true},       {1280, 0, 0, 0, 659.5, 10, false},
      {1280, 1, -500, -300, 480, 280, true},  {1280, 1, -500, -300, 479, 280, false},
      {1280, 1, -500, -300, 1159, 799, true}, {1280, 1, -500, -300, 1160, 10, false},
      {1280, 2, 0, 0, 10, 10, false},         {1280, 7, 0, 0, 10, 10, false},
  };
  for (const ScreenCase& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.width << " cam " << c.camera << " (" << c.x << "," << c.y << ")");
    GameWithMap w(MakeKmp(c.width, c.width == 640 ? 480 : 960));
    w.g.settings.cameratype = static_cast<uint8_t>(c.camera);
    w.g.world.CameraX = c.camx;
    w.g.world.CameraY = c.camy;
    EXPECT_EQ(world::IsOnScreen(w.g, c.x, c.y), c.want);
  }
}

}  // namespace
