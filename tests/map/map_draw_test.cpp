// Tmap::Draw: background fill or scrolling tiles, the map picture, the
// camera-1 frame and the items.
#include <gtest/gtest.h>

#include "game/pictures.h"
#include "platform/draw.h"
#include "tests/map/map_fixture.h"

namespace {

constexpr platform::ColorRef kMarker = platform::MakeColor(255, 255, 0);
constexpr platform::ColorRef kTile = platform::MakeColor(0, 0, 255);

// A game with a loaded 1280x960 map (a wall block at 0..9 x 0..9 of
// palette entry 9), a tile picture whose top-left pixel is a marker, and
// an item picture of 32x32 patterns, pattern k filled with red k.
// `busy` adds walls of several colours across the map, so that its rows
// hold many runs and see-through gaps; `small` makes the map 640x480.
struct DrawGame {
  explicit DrawGame(bool busy = false, bool small = false) : g(backend, data.Dir()) {
    const int width = small ? 640 : 1280, height = small ? 480 : 960;
    std::vector<uint8_t> f = maptest::MakeKmp(width, height);
    maptest::PaintRect(f, width, 0, 0, 10, 10, 9);
    for (int k = 0; busy && k < 12; ++k)
      maptest::PaintRect(f, width, 37 * k + 20, 23 * k + 15, 37 * k + 20 + 9 * k + 5,
                         23 * k + 15 + 140, static_cast<uint8_t>(10 + k));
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

// The map is drawn as its two layers would be, one over the other: the
// tiles laid on their grid across the whole surface, then the map picture
// with its see-through floor.  The game may draw it otherwise (the map
// over the tiles kept as one picture), but never a different pixel, in any
// camera, at any offset, however the pictures change between frames.
class MapOverTiles : public testing::Test {
 protected:
  enum class Tiles { kOpaque, kHoled, kNarrow };

  // Tiles of `kind`: 160x160 opaque, 160x160 with see-through holes, or
  // 128 wide; each a pattern of two, every pixel its own colour so that a
  // misplaced tile shows.  `shade` tells two sets apart.
  static void SetTiles(game::TGameform& g, Tiles kind, int shade) {
    platform::Picture* tiles = g.images.ByIndex(game::kTiles);
    const int width = kind == Tiles::kNarrow ? 128 : 160;
    std::vector<platform::ColorRef> sheet(static_cast<size_t>(width) * 2 * 160);
    for (int y = 0; y < 160; ++y)
      for (int x = 0; x < width * 2; ++x)
        sheet[static_cast<size_t>(y) * width * 2 + x] =
            kind == Tiles::kHoled && (x / 8 + y / 8) % 5 == 0
                ? platform::MakeColor(0, 0, 0)
                : platform::MakeColor(x % 256, (y * 3 + shade) % 256, (x / 2 + y) % 256);
    tiles->SetImage(width * 2, 160, sheet);
    tiles->SetPatternSize(width, 160);
    tiles->SetTransparent(kind == Tiles::kHoled);
    tiles->SetTransparentColor(platform::MakeColor(0, 0, 0));
    tiles->Restore();
  }

  // The surface the camera draws on: the screen, or in the shared view
  // the world seen through two windows.
  static void ShapeSurface(platform::Surface& s, int camera, int width, int height) {
    if (camera == game::kSharedViewCamera)
      s.ShowWindows(width, height,
                    {{{0, 0, 320, 480}, 0, 0},
                     {{700 % width, 300 % height, 700 % width + 320, 300 % height + 480}, 320, 0}});
    else
      s.ShowAll();
    // Whatever the last frame left: holed tiles let it through.
    s.FillRect({0, 0, width, height}, 0x1234);
  }

  // The two layers drawn one over the other, onto `s`.
  static void DrawLayers(game::TGameform& g, platform::Surface& s) {
    const platform::Picture& tiles = *g.images.ByIndex(game::kTiles);
    int x0 = 0, y0 = 0, columns = 4, rows = 3;
    if (g.settings.cameratype == 1) {
      columns = 5;
      rows = 4;
      x0 = ((g.world.CameraX % 160) + 160) % 160;
      y0 = ((g.world.CameraY % 160) + 160) % 160;
      if (x0 > 0) x0 -= 160;
      if (y0 > 0) y0 -= 160;
    } else if (g.settings.cameratype == game::kSharedViewCamera) {
      columns = (s.Width() + 159) / 160;
      rows = (s.Height() + 159) / 160;
    }
    for (int c = 0; c < columns; ++c)
      for (int r = 0; r < rows; ++r)
        platform::DrawSprite(s, tiles, x0 + 160 * c, y0 + 160 * r, g.world.map->BackgroundPattern);
    platform::DrawSprite(s, *g.images.Find("back"), g.world.CameraX, g.world.CameraY, 0);
  }

  // Draws the map in the game and as two layers; true when alike.
  static bool DrawsAsLayers(DrawGame& d) {
    game::TGameform& g = d.g;
    const bool shared = g.settings.cameratype == game::kSharedViewCamera;
    const int width = shared ? g.world.map->Width : 640;
    const int height = shared ? g.world.map->Height : 480;
    platform::Surface expected;
    ShapeSurface(expected, g.settings.cameratype, width, height);
    DrawLayers(g, expected);
    ShapeSurface(g.surface, g.settings.cameratype, width, height);
    g.world.map->Draw(g);
    // The items and the camera-1 frame come over both; compare the rest.
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        if (UnderItemOrFrame(g, x, y)) continue;
        if (g.surface.PixelAt(x, y) != expected.PixelAt(x, y)) {
          ADD_FAILURE() << "first difference at (" << x << ", " << y << ")";
          return false;
        }
      }
    return true;
  }

  // The fixture's item (kind 5, 32x32 from map pixel 194) and the red
  // frame camera 1 draws around the map.
  static bool UnderItemOrFrame(const game::TGameform& g, int x, int y) {
    const int ox = g.world.CameraX, oy = g.world.CameraY;
    if (x >= ox + 194 && y >= oy + 194 && x < ox + 226 && y < oy + 226) return true;
    if (g.settings.cameratype != 1) return false;
    const int w = g.world.map->Width, h = g.world.map->Height;
    const bool across = x >= ox - 5 && x < ox + w + 5 && (y == oy - 1 || y == oy + h);
    const bool down = y >= oy - 5 && y < oy + h + 5 && (x == ox - 1 || x == ox + w);
    return across || down;
  }
};

TEST_F(MapOverTiles, EveryCameraOffsetAndTileKindDrawsAsTwoLayers) {
  const struct {
    int camera;
    std::vector<std::pair<int, int>> offsets;  // CameraX, CameraY, drawn in turn
  } cameras[] = {
      {0, {{0, 0}, {-170, -35}, {33, 17}, {0, 0}}},
      {1,
       {{0, 0},
        {-170, -35},
        {-1000, -700},
        {-318, -241},
        {-160, -320},
        {50, 60},
        {-700, -510},
        {-1, -1}}},
      {game::kSharedViewCamera, {{0, 0}, {0, 0}}},
  };
  for (bool small : {false, true})
    for (Tiles kind : {Tiles::kOpaque, Tiles::kHoled, Tiles::kNarrow})
      for (const auto& c : cameras) {
        DrawGame d(true, small);
        SetTiles(d.g, kind, 0);
        d.g.settings.cameratype = static_cast<uint8_t>(c.camera);
        for (const auto& [x, y] : c.offsets)
          for (int pattern : {0, 1}) {
            SCOPED_TRACE(testing::Message() << (small ? "640x480" : "1280x960") << " map, tiles "
                                            << static_cast<int>(kind) << ", camera " << c.camera
                                            << " at " << x << "," << y << ", pattern " << pattern);
            d.g.world.map->BackgroundPattern = static_cast<int16_t>(pattern);
            d.g.world.CameraX = x;
            d.g.world.CameraY = y;
            ASSERT_TRUE(DrawsAsLayers(d));
          }
      }
}

TEST_F(MapOverTiles, NewPicturesAreDrawnAtOnce) {
  for (int camera : {0, 1, int{game::kSharedViewCamera}}) {
    SCOPED_TRACE(camera);
    DrawGame d(true);
    d.g.settings.cameratype = static_cast<uint8_t>(camera);
    SetTiles(d.g, Tiles::kOpaque, 0);
    ASSERT_TRUE(DrawsAsLayers(d));
    SetTiles(d.g, Tiles::kOpaque, 100);  // same size, other colours
    ASSERT_TRUE(DrawsAsLayers(d)) << "new tiles";
    platform::Picture& back = *d.g.images.Find("back");
    back.SetPixel(5, 5, platform::MakeColor(1, 2, 3));
    back.Restore();
    ASSERT_TRUE(DrawsAsLayers(d)) << "a pixel of the map changed";
    back.SetTransparentColor(platform::MakeColor(1, 2, 3));
    ASSERT_TRUE(DrawsAsLayers(d)) << "another see-through colour";
    std::string error;
    d.g.world.map = std::make_unique<world::Tmap>();
    ASSERT_TRUE(d.g.world.map->Load(d.g, &error)) << error;
    ASSERT_TRUE(DrawsAsLayers(d)) << "the map loaded again";
  }
}

}  // namespace
