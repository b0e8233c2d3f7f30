// Tmap::Draw: background fill or scrolling tiles, the map picture, the
// camera-1 frame and the items.
#include <gtest/gtest.h>

#include "game/pictures.h"
#include "tests/map/map_fixture.h"

namespace {

constexpr platform::ColorRef kMarker = platform::MakeColor(255, 255, 0);
constexpr platform::ColorRef kTile = platform::MakeColor(0, 0, 255);

// A game with a loaded 1280x960 map (a wall block at 0..9 x 0..9 of
// palette entry 9), a tile picture whose top-left pixel is a marker, and
// an item picture of 32x32 patterns, pattern k filled with red k.
struct DrawGame {
  DrawGame() : g(backend, data.Dir()) {
    std::vector<uint8_t> f = maptest::MakeKmp(1280, 960);
    maptest::PaintRect(f, 1280, 0, 0, 10, 10, 9);
    f[296 + 48 * 10 + 10] = 5;  // item kind 5 in cell (10, 10)
    data.Write("m.kmp", f);
    for (int k = 0; k <= game::kTiles; ++k) g.images.Add("p" + std::to_string(k));
    platform::Picture* tiles = g.images.ByIndex(game::kTiles);
    std::vector<platform::ColorRef> tile(160 * 160, kTile);
    tile[0] = kMarker;
    tiles->SetImage(160, 160, tile);
    tiles->SetTransparent(false);
    tiles->Restore();
    platform::Picture* items = g.images.ByIndex(game::kItems);
    std::vector<platform::ColorRef> sheet(32 * 8 * 32);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32 * 8; ++x)
        sheet[y * 32 * 8 + x] = platform::MakeColor(x / 32 * 20 + 20, 0, 0);
    items->SetImage(32 * 8, 32, sheet);
    items->SetPatternSize(32, 32);
    items->SetTransparent(false);
    items->Restore();
    g.menu.MapList = {"m.kmp"};
    g.world.map = std::make_unique<world::Tmap>();
    std::string error;
    EXPECT_TRUE(g.world.map->Load(g, &error)) << error;
  }
  platform::Pixel16 At(int x, int y) const { return g.surface.PixelAt(x, y); }

  maptest::TempData data;
  platform::HeadlessBackend backend;
  game::TGameform g;
};

TEST(MapDraw, PlainBackgroundWallsAndItems) {
  DrawGame d;
  d.g.world.map->BackgroundPattern = -1;
  d.g.world.map->Draw(d.g);
  const world::Tmap& m = *d.g.world.map;
  EXPECT_EQ(d.At(5, 5), world::ColorToPixel16(world::PaletteColor(m, 9)));
  EXPECT_EQ(d.At(15, 15), world::ColorToPixel16(d.g.settings.bgcolor))
      << "open floor shows the background";
  // Item kind 5 centred on cell (10, 10): a 32x32 square from (194, 194).
  EXPECT_EQ(d.At(194, 194), world::ColorToPixel16(platform::MakeColor(120, 0, 0)));
  EXPECT_EQ(d.At(225, 225), world::ColorToPixel16(platform::MakeColor(120, 0, 0)));
  EXPECT_EQ(d.At(226, 226), world::ColorToPixel16(d.g.settings.bgcolor));

  d.g.world.map->Items[10][10].RespawnTimer = 1;
  d.g.world.map->Draw(d.g);
  EXPECT_EQ(d.At(200, 200), world::ColorToPixel16(d.g.settings.bgcolor))
      << "a taken item is not drawn";
}

TEST(MapDraw, TilesScrollWithCameraOne) {
  const struct {
    int camera, camx;
    int marker_x;  // where a tile's top-left pixel lands in the first row
  } cases[] = {{1, -170, 150}, {1, 170, 10}, {1, -160, 0}, {0, -170, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "camera " << c.camera << " x " << c.camx);
    DrawGame d;
    d.g.world.map->BackgroundPattern = 0;
    d.g.settings.cameratype = static_cast<uint8_t>(c.camera);
    d.g.world.CameraX = c.camx;
    d.g.world.CameraY = c.camera == 1 ? -1000 : 0;  // keeps the map picture off the sampled row
    d.g.world.map->Draw(d.g);
    const int y = c.camera == 1 ? 120 : 160;  // with CameraY -1000 the tile rows start at y = -40
    EXPECT_EQ(d.At(c.marker_x, y), platform::ToPixel16(kMarker));
    EXPECT_EQ(d.At(c.marker_x + 1, y), platform::ToPixel16(kTile));
  }
}

TEST(MapDraw, RedFrameOnlyWithCameraOne) {
  for (int camera : {0, 1}) {
    SCOPED_TRACE(camera);
    DrawGame d;
    d.g.world.map->BackgroundPattern = -1;
    d.g.settings.cameratype = static_cast<uint8_t>(camera);
    // Camera 0 keeps offset (0, 0); camera 1 here shows the bottom-right corner.
    d.g.world.CameraX = camera ? 300 - 1280 + 200 : 0;
    d.g.world.CameraY = camera ? 220 - 960 + 100 : 0;
    d.g.world.map->Draw(d.g);
    const int right = d.g.world.CameraX + 1280, bottom = d.g.world.CameraY + 960;
    const platform::Pixel16 red = 0xF800, bg = world::ColorToPixel16(d.g.settings.bgcolor);
    if (camera == 1) {
      EXPECT_EQ(d.At(right, bottom - 50), red);
      EXPECT_EQ(d.At(right, bottom + 4), red) << "reaches 5 past the corner";
      EXPECT_EQ(d.At(right, bottom + 5), bg);
      EXPECT_EQ(d.At(right + 4, bottom), red);
      EXPECT_EQ(d.At(right + 1, bottom - 50), bg);
      EXPECT_EQ(d.At(right - 1, bottom - 50), bg) << "floor inside the map";
    } else {
      for (int x = 0; x < 640; x += 7) EXPECT_NE(d.At(x, 479), red);
    }
  }
}

}  // namespace
