// The map tool: the text description, .kmp assembly and the round trip
// through PNG and text.
#include "game/world/map_text.h"

#include <gtest/gtest.h>
#include <png.h>

#include <fstream>
#include <iterator>

#include "platform/text_codec.h"
#include "tests/map/map_fixture.h"
#include "tools/kbtool/map_png.h"

namespace {

// Tests the conversions of the map tool: description text to MapText and back, .kmp bytes to
// MapText plus MapImage and back, and the picture through an indexed PNG. Parser tests compare
// fields or the start of an error, while encoder tests compare with bytes placed by hand. One
// round trip chains all the steps through real files. A description must give all ten spawns, so
// this helper supplies them as ten lines, spawn n at (40 * n, 60).
std::string TenSpawns() {
  std::string s;
  for (int n = 1; n <= 10; ++n)
    s += "spawn " + std::to_string(n) + " " + std::to_string(40 * n) + " 60\n";
  return s;
}

TEST(MapText, ParsesEveryStatement) {
  // Besides the statements, the input holds a byte order mark, a CRLF line end, comments after
  // statements, and escapes for a quote, a backslash and a hex byte.
  const std::string text =
      "\xEF\xBB\xBF# a map\n"
      "title \"Арена \\\"X\\\" \\\\ \\x01\"  # comment\r\n"
      "empty 7\n"
      "background 3\n"
      "item 63 47 29\n"
      "item 0 0 1   # shotgun\n" +
      TenSpawns() +
      "route 2 100 -200\n"
      "route 2 300 400\n"
      "unused 2 5 -1 2147483647\n";
  world::MapText m;
  std::string error;
  ASSERT_TRUE(world::ParseMapText(text, &m, &error)) << error;
  EXPECT_EQ(m.title, platform::Cp1251("Арена \"X\" \\ ") + "\x01");
  EXPECT_EQ(m.empty_index, 7);
  EXPECT_EQ(m.background, 3);
  EXPECT_EQ(m.items[63][47], 29);
  EXPECT_EQ(m.items[0][0], 1);
  EXPECT_EQ(m.spawns[9].x, 400);
  EXPECT_EQ(m.routes.RouteLength[0], 0);
  // Routes count from 1 in the text and from 0 in the record. Points are placed in order of
  // appearance, so the second `route 2` line lands in RoutePoints[1].
  EXPECT_EQ(m.routes.RouteLength[1], 2);
  EXPECT_EQ(m.routes.RoutePoints[0].y[1], -200);
  EXPECT_EQ(m.routes.RoutePoints[1].x[1], 300);
  // `unused 2 5` fills record 5 of route 2, beyond its length of 2, without changing that length.
  // The memcmp of the routes below checks that it survives writing too.
  EXPECT_EQ(m.routes.RoutePoints[4].x[1], -1);
  EXPECT_EQ(m.routes.RoutePoints[4].y[1], 2147483647);

  // Writing and parsing again gives the same description.
  world::MapText again;
  ASSERT_TRUE(world::ParseMapText(world::WriteMapText(m), &again, &error)) << error;
  EXPECT_EQ(again.title, m.title);
  EXPECT_EQ(0, std::memcmp(again.items, m.items, sizeof m.items));
  EXPECT_EQ(0, std::memcmp(&again.routes, &m.routes, sizeof m.routes));
  EXPECT_EQ(0, std::memcmp(again.spawns, m.spawns, sizeof m.spawns));
}

struct BadText {
  std::string text;
  std::string want;  // the start of the error
};

TEST(MapText, ErrorsNameTheLine) {
  const std::string ok = TenSpawns();  // lines 1..10
  const BadText cases[] = {
      {ok + "wall 1 2\n", "line 11: unknown statement \"wall\""},
      {ok + "\n\nitem 64 0 1\n", "line 13: the column 64 is outside 0..63"},
      {ok + "item 1 48 1\n", "line 11: the row 48 is outside 0..47"},
      {ok + "item 1 1 0\n", "line 11: the kind 0 is outside 1..255"},
      {ok + "item 1 1 2\nitem 1 1 3\n", "line 12: cell 1 1 already holds an item"},
      {ok + "item 1 x 2\n", "line 11: the row must be a whole number"},
      {ok + "item 1 2\n", "line 11: expected: item"},
      {ok + "empty 256\n", "line 11: the empty index 256 is outside 0..255"},
      {ok + "empty 1\nempty 2\n", "line 12: empty is already given on line 11"},
      {ok + "title Arena\n", "line 11: the title must be in double quotes"},
      {ok + "title \"Arena\n", "line 11: the closing quote is missing"},
      {ok + "title \"a\\qb\"\n", "line 11: unknown escape"},
      {ok + "title \"" + std::string(256, 'a') + "\"\n",
       "line 11: the title is longer than 255 bytes"},
      {ok + "spawn 11 0 0\n", "line 11: the spawn number 11 is outside 1..10"},
      {ok + "spawn 3 0 0\n", "line 11: spawn point 3 is already given on line 3"},
      {"spawn 1 0 0\n", "line 2: end of file: spawn point 2 is missing"},
      {ok + "route 8 0 0\n", "line 11: the route 8 is outside 1..7"},
      {ok + "route 1 0 2147483648\n", "line 11: y 2147483648 is outside"},
      {ok + "route 1 1 1\nunused 1 1 5 5\n",
       "line 12: record 1 of route 1 is a route point already"},
      {ok + "unused 1 2 5 5\nroute 1 1 1\nroute 1 1 1\n",
       "line 13: point 2 of route 1 is already given by the unused line 11"},
  };
  for (const BadText& c : cases) {
    SCOPED_TRACE(c.want);
    world::MapText m;
    std::string error;
    EXPECT_FALSE(world::ParseMapText(c.text, &m, &error));
    EXPECT_EQ(error.substr(0, c.want.size()), c.want) << error;
  }
}

TEST(MapText, RouteHoldsAtMost255Points) {
  std::string text = TenSpawns();
  for (int p = 0; p < 255; ++p) text += "route 7 1 1\n";
  world::MapText m;
  std::string error;
  ASSERT_TRUE(world::ParseMapText(text, &m, &error)) << error;
  EXPECT_EQ(m.routes.RouteLength[6], 255);
  EXPECT_FALSE(world::ParseMapText(text + "route 7 1 1\n", &m, &error));
  EXPECT_EQ(error, "line 266: route 7 already has 255 points");
}

// The encoder writes exactly what the reader's fixtures hold.
TEST(KmpEncoder, MatchesTheHandmadeLayout) {
  std::vector<uint8_t> want = maptest::MakeKmp(640, 480);
  want[4] = 2, want[5] = 'H', want[6] = 'i';
  // Cells are stored column by column, 48 rows each: column 3, row 4 is byte 48 * 3 + 4 = 148 of
  // the item block.
  want[296 + 48 * 3 + 4] = 17;
  // The items take 64 * 48 = 3072 bytes, then come ten spawns of 8 bytes each, so 8 * 2 is where
  // spawn 3 begins.
  maptest::Put32(want, 296 + 3072 + 8 * 2, 123);
  want[296 + 3152] = 5;
  want[296 + 3153] = 2;
  want[maptest::kRoutesAt + 6] = 1;
  // The route lengths take the first 8 bytes. Each point record then has seven x values followed
  // by seven y values, 56 bytes in all, so slot 13 is 7 + 6.
  maptest::Put32(want, maptest::kRoutesAt + 8 + 4 * 13, -9);  // point 1, route 7, y
  want[maptest::PixelAt(640, 639, 479)] = 200;
  world::MapText text;
  world::MapImage image;
  std::string error;
  ASSERT_TRUE(world::DecodeKmp(want, &text, &image, &error)) << error;
  EXPECT_EQ(text.title, "Hi");
  EXPECT_EQ(text.items[3][4], 17);
  EXPECT_EQ(text.routes.RoutePoints[0].y[6], -9);
  // The bottom-right pixel comes last both in the column order of the file and in the row order of
  // the image.
  EXPECT_EQ(image.indices.back(), 200);
  std::vector<uint8_t> got;
  ASSERT_TRUE(world::EncodeKmp(text, image, &got, &error)) << error;
  EXPECT_EQ(got, want);
}

TEST(KmpEncoder, RejectsPicturesOutsideTheFormat) {
  world::MapText text;
  std::vector<uint8_t> file;
  std::string error;
  for (auto [w, h] : {std::pair{800, 600}, {640, 481}, {1280, 961}, {640, 0}}) {
    world::MapImage image;
    image.width = w, image.height = h;
    // The index count matches the claimed size, so only the dimensions can be refused.
    image.indices.assign(static_cast<size_t>(w) * h, 0);
    EXPECT_FALSE(world::EncodeKmp(text, image, &file, &error)) << w << "x" << h;
  }
}

TEST(MapTool, ExportThenBuildGivesTheSameBytes) {
  // A 1280x960 map with every kind of content, through PNG and text files.
  std::vector<uint8_t> original = maptest::MakeKmp(1280, 960, 3);
  original[4] = 6;
  // Four letters, a quote and a backslash make 6 bytes in code page 1251, and the last two need
  // escaping in the text file.
  std::memcpy(&original[5], platform::Cp1251("Тест\"\\").data(), 6);
  for (int i = 0; i < 64; ++i) original[296 + 48 * i + (i % 48)] = static_cast<uint8_t>(1 + i * 4);
  for (int s = 0; s < 10; ++s) maptest::Put32(original, 296 + 3072 + 8 * s, -s * 1000);
  original[296 + 3152] = 3;
  original[296 + 3153] = 255;
  original[maptest::kRoutesAt] = 255;
  maptest::Put32(original, maptest::kRoutesAt + 8 + 56 * 254, 77);
  // Slot 9 is 7 + 2, the y of route 3, in record 101. That route has length 0, so the value can
  // reach the rebuilt file only through an `unused` line.
  maptest::Put32(original, maptest::kRoutesAt + 8 + 56 * 100 + 4 * 9,
                 66);  // route 3 beyond its length
  maptest::PaintRect(original, 1280, 100, 100, 400, 900, 250);
  original[maptest::PixelAt(1280, 1279, 959)] = 0;

  maptest::TempData dir;
  world::MapText text;
  world::MapImage image;
  std::string error;
  ASSERT_TRUE(world::DecodeKmp(original, &text, &image, &error)) << error;
  const std::string png = dir.Dir() + "/m.png", txt = dir.Dir() + "/m.txt";
  ASSERT_TRUE(kbtool::WriteIndexedPng(png, image, &error)) << error;
  { std::ofstream(txt, std::ios::binary) << world::WriteMapText(text); }

  // Fresh objects from here on, so only the two files carry data from the decoding to the
  // rebuilding.
  world::MapImage image2;
  ASSERT_TRUE(kbtool::ReadIndexedPng(png, &image2, &error)) << error;
  std::ifstream in(txt, std::ios::binary);
  const std::string text_bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
  world::MapText text2;
  ASSERT_TRUE(world::ParseMapText(text_bytes, &text2, &error)) << error;
  std::vector<uint8_t> rebuilt;
  ASSERT_TRUE(world::EncodeKmp(text2, image2, &rebuilt, &error)) << error;
  EXPECT_EQ(rebuilt, original);
}

TEST(MapTool, ReadingRejectsNonPalettePictures) {
  maptest::TempData dir;
  const std::string path = dir.Dir() + "/rgb.png";
  png_image rgb{};
  rgb.version = PNG_IMAGE_VERSION;
  rgb.width = 4, rgb.height = 4;
  // A valid PNG whose only fault is that it stores RGB pixels instead of palette indices.
  rgb.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> pixels(4 * 4 * 3, 9);
  ASSERT_TRUE(png_image_write_to_file(&rgb, path.c_str(), 0, pixels.data(), 0, nullptr));
  world::MapImage image;
  std::string error;
  EXPECT_FALSE(kbtool::ReadIndexedPng(path, &image, &error));
  EXPECT_NE(error.find("indexed"), std::string::npos) << error;
  EXPECT_FALSE(kbtool::ReadIndexedPng(dir.Dir() + "/missing.png", &image, &error));
}

}  // namespace
