// The map object: the .kmp reader, loading into the game and drawing.
//
// The reader checks the whole file image before it writes anything, so a
// bad file leaves the current map, the route record and "back" untouched.
#include "game/world/map.h"

#include <algorithm>
#include <cstring>

#include "game/gameform.h"
#include "game/pictures.h"
#include "game/world/collision.h"
#include "platform/draw.h"
#include "platform/file_access.h"

namespace world {

namespace {

// Offsets inside the file image.
constexpr size_t kPlacementOffset = kKmpHeaderSize;
constexpr size_t kRouteOffset = kPlacementOffset + kKmpPlacementSize;
constexpr size_t kPaletteOffset = kRouteOffset + kKmpRouteSize;
constexpr size_t kPixelOffset = kPaletteOffset + kKmpPaletteSize;
// Inside the placement block.
constexpr size_t kSpawnOffset = 3072;
constexpr size_t kEmptyIndexOffset = 3152;
constexpr size_t kBackgroundOffset = 3153;
// Inside the route block.
constexpr size_t kRoutePointsOffset = 8;
constexpr size_t kRoutePointSize = 56;

constexpr int kTileStep = 160;  // the background texture's tile size
constexpr platform::Pixel16 kFrameRed = 0xF800;

uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

int32_t ReadI32(const uint8_t* p) {
  uint32_t v = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
               (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
  return static_cast<int32_t>(v);
}

// Column length of the pixel block for a width; 0 for a width outside the
// format.
int ColumnLength(int width) {
  if (width == 640) return 480;
  if (width == 1280) return 960;
  return 0;
}

bool Fail(std::string* error, const char* reason) {
  if (error) *error = reason;
  return false;
}

// Checks every block of the file image; true when ParseKmp may copy it.
bool CheckKmp(const std::vector<uint8_t>& file, int* width, int* height, std::string* error) {
  if (file.size() < kKmpHeaderSize) return Fail(error, "file shorter than its header");
  if (std::memcmp(file.data(), "KMP", 3) != 0) return Fail(error, "not a map file (bad magic)");
  if (file[3] != 2) return Fail(error, "unsupported map version");
  if (file.size() < kRouteOffset) return Fail(error, "file shorter than its placement block");
  if (file.size() < kPaletteOffset) return Fail(error, "file shorter than its route block");
  if (file.size() < kPixelOffset) return Fail(error, "file shorter than its palette");
  *width = ReadU16(&file[288]);
  *height = ReadU16(&file[290]);
  const int column = ColumnLength(*width);
  if (column == 0) return Fail(error, "width is not 640 or 1280");
  if (*height <= 0 || *height > column) return Fail(error, "height does not fit the width");
  if (file.size() < kPixelOffset + static_cast<size_t>(*width) * column)
    return Fail(error, "file shorter than its pixels");
  return true;
}

void CopyRoutes(const uint8_t* block, RouteRecord* routes) {
  std::memcpy(routes->RouteLength, block, kRoutes);
  for (int p = 0; p < kRoutePoints; ++p) {
    const uint8_t* rec = block + kRoutePointsOffset + p * kRoutePointSize;
    for (int r = 0; r < kRoutes; ++r) {
      routes->RoutePoints[p].x[r] = ReadI32(rec + 4 * r);
      routes->RoutePoints[p].y[r] = ReadI32(rec + 4 * (kRoutes + r));
    }
  }
}

void CopyMap(const std::vector<uint8_t>& file, int width, int height, Tmap* map) {
  std::memcpy(map->Palette, &file[kPaletteOffset], kKmpPaletteSize);
  map->Width = width;
  map->Height = height;
  map->Walls.assign(static_cast<size_t>(kWallColumns) * kWallStride, 0);
  const int column = ColumnLength(width);
  const uint8_t* pixels = &file[kPixelOffset];
  for (int x = 0; x < width; ++x)
    std::memcpy(&map->Walls[Tmap::WallIndex(x, 0)], pixels + static_cast<size_t>(x) * column,
                static_cast<size_t>(height));
  const uint8_t* placement = &file[kPlacementOffset];
  for (int i = 0; i < kItemColumns; ++i)
    for (int j = 0; j < kItemRows; ++j) {
      map->Items[i][j] = ItemCell{placement[kItemRows * i + j], 0};
      map->Dropped[i][j] = 0;
    }
  for (int s = 0; s < kSpawnPoints; ++s) {
    map->SpawnPoints[s].x = ReadI32(placement + kSpawnOffset + 8 * s);
    map->SpawnPoints[s].y = ReadI32(placement + kSpawnOffset + 8 * s + 4);
  }
  map->EmptyIndex = placement[kEmptyIndexOffset];
  map->BackgroundPattern = placement[kBackgroundOffset];
  map->MapBackgroundPattern = map->BackgroundPattern;
}

// Row-by-row colour values of the walls; open floor takes `floor`.  Walked in
// the picture's order: the walls' columns a row reads stay in the cache,
// while a walk down the picture's columns touched a new page every pixel.
void PaintPicture(const Tmap& map, std::vector<platform::ColorRef>* picture,
                  platform::ColorRef floor = 0) {
  platform::ColorRef colour[256];
  for (int entry = 0; entry < 256; ++entry) colour[entry] = PaletteColor(map, entry);
  colour[map.EmptyIndex] = floor;
  picture->resize(static_cast<size_t>(map.Width) * map.Height);
  platform::ColorRef* out = picture->data();
  for (int y = 0; y < map.Height; ++y)
    for (int x = 0; x < map.Width; ++x) *out++ = colour[map.Walls[Tmap::WallIndex(x, y)]];
}

// A spawn point off the map (the format allows any number) would put a
// fresh player outside it until its first update; it moves to the nearest
// place a player can stand, as that update's clamp would.  The map tool
// reads the file through ParseKmp and keeps the stored values.
void KeepSpawnPointsInside(Tmap* map) {
  constexpr int kBox = 40;
  for (SpawnPoint& s : map->SpawnPoints) {
    s.x = std::max(s.x, 0);
    s.y = std::max(s.y, 0);
    s.x = std::min(s.x, map->Width - kBox);
    s.y = std::min(s.y, map->Height - kBox);
  }
}

}  // namespace

Tmap::Tmap() : Walls(static_cast<size_t>(kWallColumns) * kWallStride, 0) {}

bool ParseKmp(const std::vector<uint8_t>& file, Tmap* map, RouteRecord* routes,
              std::string* title_cp1251, std::vector<platform::ColorRef>* picture,
              std::string* error) {
  int width = 0, height = 0;
  if (!CheckKmp(file, &width, &height, error)) return false;
  if (title_cp1251) title_cp1251->assign(reinterpret_cast<const char*>(&file[5]), file[4]);
  if (routes) CopyRoutes(&file[kRouteOffset], routes);
  if (map) {
    CopyMap(file, width, height, map);
    if (picture) PaintPicture(*map, picture);
  } else if (picture) {
    Tmap scratch;
    CopyMap(file, width, height, &scratch);
    PaintPicture(scratch, picture);
  }
  return true;
}

std::string ReadMapTitle(const std::string& path) {
  std::vector<uint8_t> header;
  if (!platform::ReadRegularFilePrefix(path, kKmpHeaderSize, &header) ||
      header.size() < kKmpHeaderSize)
    return "";
  if (std::memcmp(header.data(), "KMP", 3) != 0) return "";
  return std::string(reinterpret_cast<const char*>(&header[5]), header[4]);
}

platform::ColorRef PaletteColor(const Tmap& map, int entry) {
  const uint8_t* rgb = map.Palette[entry & 255];
  return platform::MakeColor(rgb[0], rgb[1], rgb[2]);
}

platform::Pixel16 ColorToPixel16(platform::ColorRef color) { return platform::ToPixel16(color); }

bool Tmap::Load(game::TGameform& g, std::string* error) {
  const std::vector<std::string>& list = g.menu.MapList;
  if (g.menu.MapIndex < 0 || g.menu.MapIndex >= static_cast<int>(list.size()))
    return Fail(error, "no such map in the list");
  const size_t largest = kPixelOffset + static_cast<size_t>(1280) * 960;
  std::vector<uint8_t> file;
  if (!platform::ReadRegularFilePrefix(g.DataPath("maps/" + list[g.menu.MapIndex]), largest, &file))
    return Fail(error, "cannot open the file");
  // ParseKmp checks the whole image before it writes anything.
  if (!ParseKmp(file, this, &g.world.routes, nullptr, nullptr, error)) return false;
  KeepSpawnPointsInside(this);
  // Open floor takes the transparent colour, so it shows what lies beneath
  // whatever colour the map gives its empty entry.
  const platform::ColorRef empty = PaletteColor(*this, EmptyIndex);
  platform::Picture* back = g.images.Find("back");
  if (!back) back = &g.images.Add("back");
  // The last map's colour values are painted over: no new allocation.
  std::vector<platform::ColorRef> picture = back->TakeImage();
  PaintPicture(*this, &picture, empty);
  back->SetImage(Width, Height, std::move(picture));
  back->SetPatternSize(Width, Height);
  back->SetTransparent(true);
  back->SetTransparentColor(empty);
  back->Restore();
  return true;
}

namespace {

// Where the background tiles go: the corner of the first, and how many
// each way, kTileStep apart.
struct TileGrid {
  int x = 0, y = 0, columns = 4, rows = 3;
};

TileGrid TileGridOf(game::TGameform& g) {
  TileGrid grid;
  if (g.settings.cameratype == 1) {
    grid.columns = 5;
    grid.rows = 4;
    // C++ % keeps the dividend's sign, as the scrolling rule wants.
    grid.x = g.world.CameraX % kTileStep;
    grid.y = g.world.CameraY % kTileStep;
    if (grid.x > 0) grid.x -= kTileStep;
    if (grid.y > 0) grid.y -= kTileStep;
  } else if (g.settings.cameratype == game::kSharedViewCamera) {
    // The shared view draws the whole map at once: the surface stands for it.
    grid.columns = (g.surface.Width() + kTileStep - 1) / kTileStep;
    grid.rows = (g.surface.Height() + kTileStep - 1) / kTileStep;
  }
  return grid;
}

// The tiles of the grid, but those wholly inside `skip`.
void DrawTiles(game::TGameform& g, const platform::Picture& tiles, int pattern,
               const TileGrid& grid, const platform::Rect& skip) {
  for (int c = 0; c < grid.columns; ++c)
    for (int r = 0; r < grid.rows; ++r) {
      const int x = grid.x + kTileStep * c, y = grid.y + kTileStep * r;
      if (x >= skip.left && y >= skip.top && x + kTileStep <= skip.right &&
          y + kTileStep <= skip.bottom)
        continue;
      platform::DrawSprite(g.surface, tiles, x, y, pattern);
    }
}

void DrawBackground(game::TGameform& g, const Tmap& map) {
  platform::Picture* tiles = g.images.ByIndex(game::kTiles);
  if (map.BackgroundPattern < 0 || !tiles) {
    g.surface.Fill(ColorToPixel16(g.settings.bgcolor));
    return;
  }
  DrawTiles(g, *tiles, map.BackgroundPattern, TileGridOf(g), {});
  g.canvas.Release();
}

// Whether the tiles of the grid hide everything under them on the whole
// surface: opaque, exactly one step each, and the grid covering the
// surface.  Then the picture is the same whatever was drawn before.
bool TilesCoverSurface(game::TGameform& g, const platform::Picture& tiles, int pattern,
                       const TileGrid& grid) {
  int ox = 0, oy = 0;
  if (!tiles.Restored() || !tiles.PatternOrigin(pattern, &ox, &oy)) return false;
  if (tiles.Transparent() && !tiles.Opaque()) return false;
  return std::min(tiles.PatternWidth(), tiles.Width() - ox) == kTileStep &&
         std::min(tiles.PatternHeight(), tiles.Height() - oy) == kTileStep && grid.x <= 0 &&
         grid.y <= 0 && grid.x + grid.columns * kTileStep >= g.surface.Width() &&
         grid.y + grid.rows * kTileStep >= g.surface.Height();
}

// x mod kTileStep, in (-kTileStep, 0].
int TilePhase(int x) {
  const int m = ((x % kTileStep) + kTileStep) % kTileStep;
  return m == 0 ? 0 : m - kTileStep;
}

// One-pixel red lines just outside the map, reaching 5 pixels past the
// corners.
void DrawFrame(game::TGameform& g, const Tmap& map) {
  const int ox = g.world.CameraX, oy = g.world.CameraY;
  const int w = map.Width, h = map.Height;
  g.surface.FillRect({ox - 1, oy - 5, ox, oy + h + 5}, kFrameRed);
  g.surface.FillRect({ox + w, oy - 5, ox + w + 1, oy + h + 5}, kFrameRed);
  g.surface.FillRect({ox - 5, oy - 1, ox + w + 5, oy}, kFrameRed);
  g.surface.FillRect({ox - 5, oy + h, ox + w + 5, oy + h + 1}, kFrameRed);
}

void DrawItems(game::TGameform& g, const Tmap& map) {
  platform::Picture* items = g.images.ByIndex(game::kItems);
  if (!items) return;
  const int ox = g.world.CameraX, oy = g.world.CameraY;
  for (int i = 0; i < kItemColumns; ++i)
    for (int j = 0; j < kItemRows; ++j) {
      const ItemCell& cell = map.Items[i][j];
      if (cell.Kind > 0 && cell.RespawnTimer == 0 && IsOnScreen(g, 20 * i + 10, 20 * j + 10))
        platform::DrawSprite(g.surface, *items, 20 * i - 6 + ox, 20 * j - 6 + oy, cell.Kind);
    }
  g.canvas.Release();
}

// The tiles and "back" as one opaque picture, when the tiles cover the
// surface (the usual case): the tiles the map hides are not drawn at all.
// False, having drawn nothing, otherwise.
bool DrawFloor(game::TGameform& g, const Tmap& map) {
  const platform::Picture* tiles = g.images.ByIndex(game::kTiles);
  const platform::Picture* back = g.images.Find("back");
  const TileGrid grid = TileGridOf(g);
  if (!back || !back->Restored() || map.BackgroundPattern < 0 || !tiles ||
      !TilesCoverSurface(g, *tiles, map.BackgroundPattern, grid))
    return false;
  const int camera_x = g.world.CameraX, camera_y = g.world.CameraY;
  const int width = std::min(back->PatternWidth(), back->Width());
  const int height = std::min(back->PatternHeight(), back->Height());
  const int phase_x = TilePhase(grid.x - camera_x), phase_y = TilePhase(grid.y - camera_y);
  MapFloor& floor = g.world.floor;
  if (!floor.pixels || floor.back_version != back->Version() ||
      floor.tiles_version != tiles->Version() || floor.pattern != map.BackgroundPattern ||
      floor.phase_x != phase_x || floor.phase_y != phase_y) {
    // Every pixel is drawn afresh: the tiles cover the whole floor.
    if (!floor.pixels || floor.pixels->Width() != width || floor.pixels->Height() != height)
      floor.pixels = std::make_unique<platform::Surface>(width, height);
    for (int x = phase_x; x < width; x += kTileStep)
      for (int y = phase_y; y < height; y += kTileStep)
        platform::DrawSprite(*floor.pixels, *tiles, x, y, map.BackgroundPattern);
    platform::DrawSprite(*floor.pixels, *back, 0, 0, 0);
    floor.back_version = back->Version();
    floor.tiles_version = tiles->Version();
    floor.pattern = map.BackgroundPattern;
    floor.phase_x = phase_x;
    floor.phase_y = phase_y;
  }
  DrawTiles(g, *tiles, map.BackgroundPattern, grid,
            {camera_x, camera_y, camera_x + width, camera_y + height});
  platform::DrawSurface(g.surface, *floor.pixels, camera_x, camera_y);
  return true;
}

}  // namespace

void Tmap::Draw(game::TGameform& g) {
  if (!DrawFloor(g, *this)) {
    DrawBackground(g, *this);
    if (platform::Picture* back = g.images.Find("back"))
      platform::DrawSprite(g.surface, *back, g.world.CameraX, g.world.CameraY, 0);
  }
  if (g.settings.cameratype == 1) DrawFrame(g, *this);
  DrawItems(g, *this);
}

}  // namespace world
