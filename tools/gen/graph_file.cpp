// graph.dx: the pictures in the order of game::PictureNumber
// (game/pictures.h), then "back".  The order is the contract with the
// game: pictures are looked up by those numbers.
#include <functional>
#include <vector>

#include "platform/dx_file.h"
#include "tools/gen/art.h"
#include "tools/gen/image_io.h"
#include "tools/gen/menu_art.h"
#include "tools/gen/outputs.h"

namespace gen {
namespace {

struct PictureSpec {
  const char* name;
  int pattern_w, pattern_h;
  std::function<Raster()> build;
  bool transparent = true;
};

// The background-tile picture is replaced at start-up by text.jpg; the
// loader keeps this pattern size, so only the size matters here.
Raster TilePlaceholder() {
  Raster r(160, 160);
  r.Clear(Rgb(90, 90, 96));
  return r;
}

Raster Back() {
  Raster r(1, 1);
  return r;
}

std::vector<PictureSpec> Pictures() {
  return {
      {"weapons", 10, 23, WeaponsHeldSheet},
      {"puffs", 9, 9, ImpactPuffSheet},
      {"grenexpl", 41, 30, GrenadeExplosionSheet},
      {"shots", 16, 16, ShotSheet},
      {"rocketexpl", 48, 48, RocketExplosionSheet},
      {"grenade", 18, 10, GrenadeSheet},
      {"items", 32, 32, ItemSheet},
      {"smoke", 6, 6, SmokeSheet},
      {"cross", 5, 5, CrosshairSheet},
      {"menu", 240, 280, MenuPicture, false},
      {"marker", 20, 20, RowMarker},
      {"tiles", 160, 160, TilePlaceholder, false},
      {"spawn", 80, 80, SpawnFlashSheet},
      {"spark", 8, 8, SparkSheet},
      {"bfgball", 15, 22, BfgBallSheet},
      {"blood", 8, 8, BloodSheet},
      {"meat", 12, 12, MeatSheet},
      {"back", 1, 1, Back},
  };
}

}  // namespace

bool WriteGraph(const std::string& path, const std::string& preview_dir, std::string* error) {
  std::vector<platform::DxPicture> pictures;
  for (const PictureSpec& spec : Pictures()) {
    Raster sheet = spec.build();
    pictures.push_back(
        MakePicture(spec.name, sheet, spec.pattern_w, spec.pattern_h, spec.transparent));
    if (!preview_dir.empty()) {
      const platform::DxPicture& p = pictures.back();
      WritePng(preview_dir + "/" + std::to_string(pictures.size() - 1) + "_" + spec.name + ".png",
               p.width, p.height, p.pixels);
    }
  }
  if (!platform::WritePictureFile(path, pictures)) {
    *error = "cannot write " + path;
    return false;
  }
  return true;
}

bool WriteTexture(const std::string& path, const std::string& preview_dir, std::string* error) {
  Raster tiles = BackgroundTiles();
  if (!preview_dir.empty())
    WritePng(preview_dir + "/text.png", tiles.Width(), tiles.Height(), ToColors(tiles, false));
  if (!WriteJpeg(path, tiles, 90)) {
    *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace gen
