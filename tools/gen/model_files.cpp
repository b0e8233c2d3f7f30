// The player model folders: pictures as BMP, voices as WAV and one .kmd
// description per model.  Folders and files are listed by the game in name
// order, so "grunt-grunt" is entry 0 (player 1) and "soldier-soldier"
// entry 1 (player 2): two clearly different soldiers.
#include <filesystem>
#include <string>
#include <vector>

#include "tools/gen/image_io.h"
#include "tools/gen/model_art.h"
#include "tools/gen/outputs.h"
#include "tools/gen/sounds.h"

namespace gen {
namespace {

struct ModelSpec {
  std::string name;    // the .kmd file name without extension
  std::string suffix;  // picture file suffix inside the folder
  ModelLook look;
  int weapx1, weapy1;
};

struct FolderSpec {
  std::string folder;
  Voice voice;
  std::vector<ModelSpec> models;
};

std::vector<FolderSpec> Folders() {
  // armour, trousers, helmet, visor (none for the grunt), pack, shoulder pads
  ModelLook grunt{Rgb(104, 120, 62), Rgb(66, 76, 44), Rgb(72, 86, 46), Rgba{},
                  Rgb(150, 124, 80), Rgb(88, 104, 52)};
  ModelLook soldier{Rgb(60, 96, 164),  Rgb(38, 46, 72), Rgb(52, 62, 84),
                    Rgb(60, 210, 235), Rgb(76, 80, 90), Rgb(160, 170, 186)};
  ModelLook crimson{Rgb(168, 42, 34),  Rgb(44, 40, 40), Rgb(42, 42, 48),
                    Rgb(255, 160, 40), Rgb(64, 54, 52), Rgb(60, 60, 66)};
  return {
      {"grunt", Voice{105, 0.25f, 1}, {{"grunt", "", grunt, 0, 8}}},
      {"soldier",
       Voice{150, 0.8f, 2},
       {{"soldier", "", soldier, 0, 8}, {"soldier2", "_red", crimson, 0, 8}}},
  };
}

// The description, CR LF lines; only ASCII, so it is Windows-1251 as well.
std::string Kmd(const ModelSpec& m) {
  std::string s = "[main]\r\n";
  auto key = [&](const std::string& k, const std::string& v) { s += k + "=" + v + "\r\n"; };
  key("walkx", std::to_string(kWalkSize));
  key("walky", std::to_string(kWalkSize));
  for (int d = 0; d < 3; ++d) {
    key("die" + std::to_string(d + 1) + "x", std::to_string(kDieSize));
    key("die" + std::to_string(d + 1) + "y", std::to_string(kDieSize));
  }
  // The weapon's anchor is the body's centre; its pivot (weapx1, weapy1
  // tenths of the 10 x 23 weapon frame) puts the gun at the right hand,
  // muzzle forward, so it turns with the body.
  key("weapx", std::to_string(kWalkSize));
  key("weapy", std::to_string(kWalkSize));
  key("weapx1", std::to_string(m.weapx1));
  key("weapy1", std::to_string(m.weapy1));
  key("walkbmp", "walk" + m.suffix + ".bmp");
  for (int d = 1; d <= 3; ++d)
    key("die" + std::to_string(d) + "bmp", "die" + std::to_string(d) + m.suffix + ".bmp");
  key("transparentcolor", "255000255");
  return s;
}

bool WritePicture(const std::string& path, const Raster& r, const std::string& preview,
                  std::string* error) {
  if (!preview.empty()) WritePng(preview, r.Width(), r.Height(), ToColors(r, true));
  if (WriteBmp(path, r)) return true;
  *error = "cannot write " + path;
  return false;
}

bool WriteVoice(const std::string& path, Buffer b, std::string* error) {
  HighPassInPlace(b, 25);
  Declick(b);
  Normalize(b);
  if (WriteFileBytes(path, WaveFile(b))) return true;
  *error = "cannot write " + path;
  return false;
}

bool WriteFolder(const FolderSpec& spec, const std::string& dir, const std::string& preview_dir,
                 std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  for (const ModelSpec& m : spec.models) {
    std::string pre = preview_dir.empty() ? "" : preview_dir + "/" + spec.folder + "_" + m.name;
    if (!WritePicture(dir + "/walk" + m.suffix + ".bmp", WalkStrip(m.look),
                      pre.empty() ? "" : pre + "_walk.png", error))
      return false;
    for (int d = 0; d < 3; ++d) {
      std::string file = "die" + std::to_string(d + 1) + m.suffix;
      if (!WritePicture(dir + "/" + file + ".bmp", DeathStrip(m.look, d),
                        pre.empty() ? "" : pre + "_" + file + ".png", error))
        return false;
    }
    std::string kmd = Kmd(m);
    if (!WriteFileBytes(dir + "/" + m.name + ".kmd",
                        std::vector<uint8_t>(kmd.begin(), kmd.end()))) {
      *error = "cannot write " + dir + "/" + m.name + ".kmd";
      return false;
    }
  }
  static const char* const kPain[4] = {"pain25_1.wav", "pain50_1.wav", "pain75_1.wav",
                                       "pain100_1.wav"};
  for (int level = 0; level < 4; ++level)
    if (!WriteVoice(dir + "/" + kPain[level], PainSound(spec.voice, level), error)) return false;
  for (int d = 0; d < 3; ++d)
    if (!WriteVoice(dir + "/death" + std::to_string(d + 1) + ".wav", DeathSound(spec.voice, d),
                    error))
      return false;
  return true;
}

}  // namespace

bool WriteModels(const std::string& models_dir, const std::string& preview_dir,
                 std::string* error) {
  for (const FolderSpec& spec : Folders())
    if (!WriteFolder(spec, models_dir + "/" + spec.folder, preview_dir, error)) return false;
  return true;
}

}  // namespace gen
