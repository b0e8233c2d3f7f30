// The .kmp reader: both sizes, every rejection, loading into the game.
#include <gtest/gtest.h>

#include "game/world/collision.h"
#include "tests/map/map_fixture.h"

namespace {

using maptest::MakeKmp;
using maptest::PixelAt;

// Builds .kmp files in memory and checks that the parser places each block correctly, refuses
// damaged files and leaves existing data alone when it does. Some tests call ParseKmp directly on
// bytes; others write files to a temporary folder and go through Tmap::Load, which picks the file
// by MapIndex and also produces the "back" picture and the game's routes. The wall grid is judged
// by palette index and the picture by colour, and several checks depend on that difference.
TEST(KmpReader, ReadsEveryBlockOfBothSizes) {
  for (int width : {640, 1280}) {
    SCOPED_TRACE(width);
    const int height = width == 640 ? 480 : 960;
    std::vector<uint8_t> f = MakeKmp(width, height);
    // The title is a length byte followed by its characters.
    f[4] = 3;
    std::memcpy(&f[5], "Abc", 3);
    // Items are stored in rows of 48 cells, so cell (5, 7) is byte 247 of the block. The 64 rows
    // take 3072 bytes, and the spawn points follow them.
    f[296 + 48 * 5 + 7] = 24;                     // item cell (5, 7)
    f[296 + 48 * 63 + 47] = 29;                   // last cell
    maptest::Put32(f, 296 + 3072 + 8 * 9, 1200);  // spawn 10
    // Coordinates are signed, so a negative one has to survive the reading.
    maptest::Put32(f, 296 + 3072 + 8 * 9 + 4, -3);
    f[296 + 3152] = 7;                                                // empty index
    f[296 + 3153] = 3;                                                // background pattern
    f[maptest::kRoutesAt + 1] = 2;                                    // route 2 has two points
    // A route takes 56 bytes: seven x values, then seven y values of 4 bytes each. The y of a
    // point is therefore 7 entries after its x. Route 2 and point 2 both have index 1.
    maptest::Put32(f, maptest::kRoutesAt + 8 + 56 * 1 + 4 * 1, 333);  // point 2, route 2, x
    maptest::Put32(f, maptest::kRoutesAt + 8 + 56 * 1 + 4 * (7 + 1), 444);  // its y
    f[PixelAt(width, width - 1, height - 1)] = 9;
    // Same value as the empty index set above, so this corner becomes open floor while the
    // opposite corner becomes wall.
    f[PixelAt(width, 0, 0)] = 7;

    world::Tmap map;
    world::RouteRecord routes;
    std::string title, error;
    std::vector<platform::ColorRef> picture;
    ASSERT_TRUE(world::ParseKmp(f, &map, &routes, &title, &picture, &error)) << error;
    EXPECT_EQ(map.Width, width);
    EXPECT_EQ(map.Height, height);
    EXPECT_EQ(title, "Abc");
    EXPECT_EQ(map.Items[5][7].Kind, 24);
    EXPECT_EQ(map.Items[63][47].Kind, 29);
    EXPECT_EQ(map.Items[5][7].RespawnTimer, 0);
    EXPECT_EQ(map.SpawnPoints[9].x, 1200);
    EXPECT_EQ(map.SpawnPoints[9].y, -3);
    EXPECT_EQ(map.EmptyIndex, 7);
    EXPECT_EQ(map.BackgroundPattern, 3);
    EXPECT_EQ(map.MapBackgroundPattern, 3);
    EXPECT_EQ(routes.RouteLength[1], 2);
    EXPECT_EQ(routes.RoutePoints[1].x[1], 333);
    EXPECT_EQ(routes.RoutePoints[1].y[1], 444);
    EXPECT_EQ(map.Palette[9][0], 9);
    EXPECT_EQ(map.Palette[9][1], 246);
    // The far corner is the pixel most easily lost by mixing up rows and columns or by stopping
    // one short.
    EXPECT_EQ(map.Walls[world::Tmap::WallIndex(width - 1, height - 1)], 9);
    // Outside the picture the grid holds 0, which is wall for empty index 7.
    EXPECT_EQ(map.Walls[world::Tmap::WallIndex(width, 0)], 0);
    EXPECT_TRUE(world::IsWall(map, width, 0));
    EXPECT_FALSE(world::IsWall(map, 0, 0));
    ASSERT_EQ(picture.size(), static_cast<size_t>(width) * height);
    // The picture is stored row by row, so its last element is the bottom right pixel with colour
    // 9.
    EXPECT_EQ(picture.back(), world::PaletteColor(map, 9));
    EXPECT_EQ(picture.front(), 0u) << "open floor is not painted";
  }
}

// With a height of 100, row 99 is the last one read from the file and row 100 keeps the grid's 0.
TEST(KmpReader, ShortHeightUsesOnlyTheFirstBytesOfEachColumn) {
  std::vector<uint8_t> f = MakeKmp(640, 100, 5);
  world::Tmap map;
  // Every output except the map may be null, the error text included.
  ASSERT_TRUE(world::ParseKmp(f, &map, nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(map.Walls[world::Tmap::WallIndex(3, 99)], 5);
  EXPECT_EQ(map.Walls[world::Tmap::WallIndex(3, 100)], 0);
}

struct Rejection {
  const char* name;
  std::vector<uint8_t> file;
};

std::vector<Rejection> Rejections() {
  std::vector<Rejection> cases;
  const std::vector<uint8_t> good = MakeKmp(640, 480);
  // The cuts fall on block boundaries or one byte before them. A file that ends exactly after a
  // block is still too short when another block should follow.
  for (size_t cut : {size_t{0}, size_t{3}, size_t{295}, size_t{296}, size_t{3451}, size_t{3452},
                     maptest::kPaletteAt - 1, maptest::kPaletteAt, maptest::kPixelsAt - 1,
                     maptest::kPixelsAt, good.size() - 1})
    cases.push_back({"short", std::vector<uint8_t>(good.begin(), good.begin() + cut)});
  // Each case starts again from a good file, so it has a single defect and can be refused for that
  // reason only.
  std::vector<uint8_t> f = good;
  f[1] = 'X';
  cases.push_back({"magic", f});
  f = good;
  f[3] = 1;
  cases.push_back({"version", f});
  f = MakeKmp(1280, 960);
  // Sizes are stored low byte first: 800 is 32 and then 3. The file made for 1280 has more pixels
  // than 800 would need, so the width itself must be what is refused.
  f[288] = 800 & 0xFF, f[289] = 800 >> 8;
  cases.push_back({"width 800", f});
  f = good;
  f[290] = 481 & 0xFF, f[291] = 481 >> 8;
  cases.push_back({"height 481 for 640", f});
  f = MakeKmp(1280, 960);
  f[290] = 961 & 0xFF, f[291] = 961 >> 8;
  cases.push_back({"height 961 for 1280", f});
  f = good;
  f[290] = 0, f[291] = 0;
  cases.push_back({"height 0", f});
  // A 1280-wide header in front of 640-wide pixels.
  f = good;
  // The size is allowed by itself; the file simply has too few pixels for it.
  f[288] = 1280 & 0xFF, f[289] = 1280 >> 8;
  cases.push_back({"1280 header, 640 pixels", f});
  return cases;
}

TEST(KmpReader, RejectsBadFilesWithoutChangingAnything) {
  for (const Rejection& c : Rejections()) {
    SCOPED_TRACE(std::string(c.name) + " size " + std::to_string(c.file.size()));
    world::Tmap map;
    // Marker values that a successful parse would overwrite. If they survive, the parser wrote
    // nothing before it had accepted the whole file.
    map.Width = 77;
    map.Walls[world::Tmap::WallIndex(0, 0)] = 42;
    world::RouteRecord routes;
    routes.RouteLength[0] = 9;
    std::string error;
    EXPECT_FALSE(world::ParseKmp(c.file, &map, &routes, nullptr, nullptr, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(map.Width, 77);
    EXPECT_EQ(map.Walls[world::Tmap::WallIndex(0, 0)], 42);
    EXPECT_EQ(routes.RouteLength[0], 9);
  }
}

// Whether a pixel blocks depends on its palette index, while transparency depends on its colour.
// Index 4 therefore still stops a player although it looks the same as the floor.
TEST(KmpReader, WallWithTheEmptyColourIsInvisibleButSolid) {
  std::vector<uint8_t> f = MakeKmp(640, 480);
  f[maptest::kPaletteAt + 3 * 4] = 0;  // entry 4 = entry 0's colour
  f[maptest::kPaletteAt + 3 * 4 + 1] = 255;
  f[maptest::kPaletteAt + 3 * 4 + 2] = 0;
  f[PixelAt(640, 10, 10)] = 4;
  maptest::TempData data;
  data.Write("same.kmp", f);
  platform::HeadlessBackend backend;
  game::TGameform g(backend, data.Dir());
  g.menu.MapList = {"same.kmp"};
  g.world.map = std::make_unique<world::Tmap>();
  std::string error;
  ASSERT_TRUE(g.world.map->Load(g, &error)) << error;
  EXPECT_TRUE(world::IsWall(*g.world.map, 10, 10));
  platform::Picture* back = g.images.Find("back");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Width(), 640);
  EXPECT_EQ(back->PatternCount(), 1);
  EXPECT_TRUE(back->Transparent());
  EXPECT_EQ(back->TransparentColor(), world::PaletteColor(*g.world.map, 0));
  // The wall pixel in row 10, column 10 has the same mask value as the floor pixel beside it, so
  // neither is drawn.
  EXPECT_EQ(back->Mask()[10 * 640 + 10], 1);
  EXPECT_EQ(back->Mask()[10 * 640 + 11], 1);
}

TEST(KmpReader, LoadFailureKeepsTheCurrentMapAndRoutes) {
  maptest::TempData data;
  std::vector<uint8_t> good = MakeKmp(1280, 960, 0);
  good[maptest::kRoutesAt] = 4;
  // A patch of wall in the corner gives the later checks something that shows which map is loaded.
  maptest::PaintRect(good, 1280, 0, 0, 10, 10, 3);
  data.Write("good.kmp", good);
  std::vector<uint8_t> bad = good;
  // Only the version byte differs from the good file.
  bad[3] = 9;
  data.Write("bad.kmp", bad);
  platform::HeadlessBackend backend;
  game::TGameform g(backend, data.Dir());
  g.menu.MapList = {"good.kmp", "bad.kmp", "missing.kmp"};
  g.world.map = std::make_unique<world::Tmap>();
  std::string error;
  ASSERT_TRUE(g.world.map->Load(g, &error)) << error;
  ASSERT_EQ(g.world.routes.RouteLength[0], 4);
  EXPECT_EQ(world::ReadMapTitle(data.Dir() + "/baseru/maps/good.kmp"), "");
  const platform::Picture* back = g.images.Find("back");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Width(), 1280);
  // A file with a wrong version, a file that does not exist, and an index past the end of the
  // list.
  for (int index : {1, 2, 5}) {
    SCOPED_TRACE(index);
    g.menu.MapIndex = index;
    // Cleared each time, so a message left by the previous round cannot satisfy the check.
    error.clear();
    EXPECT_FALSE(g.world.map->Load(g, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(g.world.map->Width, 1280);
    // This point lies inside the painted patch, so the old grid is still in place and not just its
    // width.
    EXPECT_TRUE(world::IsWall(*g.world.map, 5, 5));
    EXPECT_EQ(g.world.routes.RouteLength[0], 4);
    EXPECT_EQ(g.images.Find("back")->Width(), 1280);
  }
}

TEST(KmpReader, ReadMapTitle) {
  maptest::TempData data;
  std::vector<uint8_t> f = MakeKmp(640, 480);
  f[4] = 5;
  std::memcpy(&f[5], "Arena", 5);
  // The first 296 bytes are enough for the title; nothing after them is needed. At 100 bytes the
  // title's characters are all present, but the incomplete header still yields no title.
  data.Write("a.kmp", std::vector<uint8_t>(f.begin(), f.begin() + 296));
  data.Write("b.kmp", std::vector<uint8_t>(f.begin(), f.begin() + 100));
  EXPECT_EQ(world::ReadMapTitle(data.Dir() + "/baseru/maps/a.kmp"), "Arena");
  EXPECT_EQ(world::ReadMapTitle(data.Dir() + "/baseru/maps/b.kmp"), "");
  EXPECT_EQ(world::ReadMapTitle(data.Dir() + "/baseru/maps/none.kmp"), "");
}

}  // namespace
