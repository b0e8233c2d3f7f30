// The map object and the .kmp reader.
//
// Owned by the game object; a new one is made and loaded at every match or
// replay start and lives until the next.  Its pixels double as the wall
// grid: `Walls` keeps a spare border (x from -1 to 1289, y from -1 to 969,
// column stride 971) so that tests one step past the map edge still read
// inside the grid; cells outside the loaded picture hold 0.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/color.h"
#include "platform/surface.h"

namespace game {
class TGameform;
}

namespace world {

constexpr int kWallStride = 971;                  // bytes per column of Walls
constexpr int kWallColumns = 1291;                // x = -1 .. 1289
constexpr int kItemColumns = 64, kItemRows = 48;  // 20x20 cells
constexpr int kSpawnPoints = 10;
constexpr int kRoutes = 7, kRoutePoints = 255;

struct ItemCell {
  int16_t Kind = 0;          // 0 = nothing; kinds of the item table
  int16_t RespawnTimer = 0;  // frames until back; 0 = present
};

struct SpawnPoint {
  int32_t x = 0, y = 0;  // top-left of the 40x40 box
};

// The bot's waypoint routes, one form-wide record overwritten by every map
// load.  Point p (1..255) of route r (1..7) is (x[r-1], y[r-1]) of
// RoutePoints[p-1].
struct RouteRecord {
  uint8_t RouteLength[kRoutes] = {};
  struct Point {
    int32_t x[kRoutes] = {};
    int32_t y[kRoutes] = {};
  } RoutePoints[kRoutePoints];
};

// Sizes of the .kmp blocks, in file order.
constexpr int kKmpHeaderSize = 296;
constexpr int kKmpPlacementSize = 3156;
constexpr int kKmpRouteSize = 14288;
constexpr int kKmpPaletteSize = 768;

class Tmap {
 public:
  Tmap();
  virtual ~Tmap() = default;

  uint8_t Palette[256][3] = {};
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<uint8_t> Walls;  // kWallColumns * kWallStride bytes
  ItemCell Items[kItemColumns][kItemRows];
  uint8_t Dropped[kItemColumns][kItemRows] = {};
  SpawnPoint SpawnPoints[kSpawnPoints];
  int16_t BackgroundPattern = 0;
  int16_t MapBackgroundPattern = 0;
  uint8_t EmptyIndex = 0;

  // Index of pixel (x, y) in Walls.
  static int WallIndex(int x, int y) { return (x + 1) * kWallStride + (y + 1); }

  // Loads MapList[MapIndex] from baseru/maps.  A file that cannot be read,
  // is short, or breaks the format is rejected before anything changes:
  // false, with the reason in *error; the map object and "back" stay as
  // they were.
  bool Load(game::TGameform& g, std::string* error);
  // Background, "back", the camera-1 frame and the items, onto the back
  // surface.
  void Draw(game::TGameform& g);
};

// "back" laid over the background tiles once, so that a frame copies each
// shown pixel of the map once instead of twice.  Made again when either
// picture or the tiles' place under the map changes; kept by the game
// object across matches, so a new map of the same size reuses its pixels.
struct MapFloor {
  std::unique_ptr<platform::Surface> pixels;
  uint64_t back_version = 0, tiles_version = 0;
  int pattern = -1, phase_x = 0, phase_y = 0;
};

// Parses a whole .kmp image into the map, the route record and the map
// picture's pixels (colour values, row by row, open floor left 0).  The
// same checks as Tmap::Load; used by it and by the map tool.
bool ParseKmp(const std::vector<uint8_t>& file, Tmap* map, RouteRecord* routes,
              std::string* title_cp1251, std::vector<platform::ColorRef>* picture,
              std::string* error);

// Palette entry k as a colour value (red in the low byte).
platform::ColorRef PaletteColor(const Tmap& map, int entry);
// A colour value as a 5-6-5 pixel of the 16-bit display.
platform::Pixel16 ColorToPixel16(platform::ColorRef color);

// The title stored in a map file's header (the first 296 bytes), or empty.
std::string ReadMapTitle(const std::string& path);

}  // namespace world
