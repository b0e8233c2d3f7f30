// Fuzz target: a .kmd model description.  The input is written as
// models/fuzz/fuzz.kmd beside good pictures and waves (and a few odd
// pictures it may name: a JPEG, a 2x2 BMP, a cut BMP, pictures whose
// headers claim 30000x30000 and 65000x65000 pixels, a picture in a
// subfolder and a FIFO), loaded for both players, and worn through a few
// walking frames and a death.
#pragma once

#include <sys/stat.h>

#include <string>

#include "console/interpreter.h"
#include "fuzz/harness/fuzz_game.h"
#include "fuzz/harness/invariants.h"
#include "game/combat/damage.h"
#include "game/world/models.h"

namespace fuzz {

// Feeds one input at a time to the model loader inside a single long-lived headless game. The
// constructor lays out the scratch models tree, starts the game and looks up the scratch model's
// place in the model list; each Run then replaces only fuzz.kmd and uses that same place. Run
// tries the two ways in, a direct load for player 1 and a console command for player 2, then plays
// frames and checks the game after each. An empty string means the input passed, anything else
// says which check failed.
class ModelTarget {
 public:
  static constexpr int kWalkFrames = 6, kDeathFrames = 12;

  explicit ModelTarget(const std::string& data_dir) : game_(data_dir, "fuzz_kmd", NoModels()) {
    const fs::path grunt = game_.DataPath("models/grunt");
    const fs::path folder = game_.Path("models/fuzz");
    fs::create_directories(folder);
    // The target is made absolute because a relative link would be resolved from the link's own
    // folder, not from the working directory.
    fs::create_directory_symlink(fs::absolute(grunt), game_.Path("models/grunt"));
    for (const auto& entry : fs::directory_iterator(grunt)) {
      const std::string name = entry.path().filename().string();
      // The size test comes first: for a shorter name size() - 4 would wrap round and substr would
      // throw. Descriptions are left out, so grunt.kmd gets no link here and fuzz.kmd is written
      // below as a file of its own.
      if (name.size() > 4 && name.substr(name.size() - 4) != ".kmd")
        fs::create_symlink(fs::absolute(entry.path()), folder / name);
    }
    fs::create_symlink(fs::absolute(game_.DataPath("system/text.jpg")), folder / "tex.jpg");
    const std::string walk = ReadBytes((grunt / "walk.bmp").string());
    // Keeps at most the first 300 bytes; a shorter file would be copied whole.
    WriteBytes((folder / "cut.bmp").string(), walk.data(), std::min<size_t>(walk.size(), 300));
    const std::string tiny = TinyBmp();
    WriteBytes((folder / "tiny.bmp").string(), tiny.data(), tiny.size());
    fs::create_directories(folder / "Sub");
    fs::create_symlink(fs::absolute(grunt / "walk.bmp"), folder / "Sub" / "Walk.bmp");
    ::mkfifo((folder / "fifo.bmp").c_str(), 0644);
    const std::string huge_bmp = HugeBmp();
    WriteBytes((folder / "huge.bmp").string(), huge_bmp.data(), huge_bmp.size());
    const std::string huge_jpg = ClaimJpegSize(ReadBytes(game_.DataPath("system/text.jpg")), 65000);
    WriteBytes((folder / "huge.jpg").string(), huge_jpg.data(), huge_jpg.size());
    // A valid description stands in until the first Run, and is in place before Start and the
    // search of ModelList below.
    const std::string kmd = ReadBytes((grunt / "grunt.kmd").string());
    WriteBytes((folder / "fuzz.kmd").string(), kmd.data(), kmd.size());
    game_.Start();
    for (size_t i = 0; i < game_.g().ModelList.size(); ++i)
      if (game_.g().ModelList[i] == "fuzz-fuzz") index_ = static_cast<int>(i);
  }

  std::string Run(const uint8_t* data, size_t size) {
    if (index_ < 0) return "the scratch model is not in the model list";
    game_.Reset();
    if (!WriteBytes(game_.Path("models/fuzz/fuzz.kmd"), data, size)) return "cannot write the .kmd";
    game::TGameform& g = game_.g();
    if (!game_.StartMatchOn("arena.kmp")) return "no match on arena.kmp";

    // A copy, not a reference, so it still holds the old values after LoadModel. Only a refused
    // load is compared; an accepted one may change the record.
    const world::ModelRecord before = g.models[1];
    if (!world::LoadModel(g, 1, index_) && !SameRecord(before, g.models[1]))
      return "a refused model changed the player's record";
    console::ExecuteLine(g, "]p2model fuzz-fuzz");
    if (g.quit_requested) return "a model with every wave file asked the game to quit";

    // Checked once before any frame, so damage done by loading alone is reported as such. The
    // loops below stop at the first complaint, which keeps it from being overwritten.
    std::string why = CheckGame(g);
    for (int f = 0; f < kWalkFrames && why.empty(); ++f) {
      game_.backend.SetKey(38, true);
      game_.backend.MoveMouse(40);
      game_.Frame();
      why = CheckGame(g);
    }
    // Runs even when a check has failed, so the key is not left held for the next input.
    game_.backend.SetKey(38, false);
    for (int n = 1; n <= 2 && why.empty(); ++n) g.world.Player(n)->Health = -10;
    if (why.empty()) combat::CheckDeaths(g);
    for (int f = 0; f < kDeathFrames && why.empty(); ++f) {
      game_.Frame();
      why = CheckGame(g);
    }
    return why;
  }

 private:
  // Static because the constructor calls it in its initializer list, before game_ exists.
  static FuzzGameOptions NoModels() {
    FuzzGameOptions options;
    options.link_models = false;
    return options;
  }

  // A 2x2 24-bit BMP.
  static std::string TinyBmp() {
    const unsigned char bytes[] = {'B', 'M', 70,  0,   0,    0,    0, 0, 0,    0,
                                   54,  0,   0,   0,  // file header
                                   40,  0,   0,   0,   2,    0,    0, 0, 2,    0,
                                   0,   0,   1,   0,   24,   0,    0, 0, 0,    0,
                                   16,  0,   0,   0,   0x13, 0x0B, 0, 0, 0x13, 0x0B,
                                   0,   0,   0,   0,   0,    0,    0, 0, 0,    0,  // info header
                                   255, 0,   0,   0,   255,  0,    0, 0,  // row 0 and its padding
                                   0,   0,   255, 255, 255,  255,  0, 0};
    // The length is passed explicitly, since the array holds zero bytes and a C string would end
    // at the first of them.
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
  }

  // Compares field by field, so a field added to ModelRecord goes unchecked until it is added here
  // too.
  static bool SameRecord(const world::ModelRecord& a, const world::ModelRecord& b) {
    return a.index == b.index && a.walkx == b.walkx && a.walky == b.walky && a.die1x == b.die1x &&
           a.die2x == b.die2x && a.die3x == b.die3x && a.die1y == b.die1y && a.die2y == b.die2y &&
           a.die3y == b.die3y && a.weapx == b.weapx && a.weapy == b.weapy && a.weapx1 == b.weapx1 &&
           a.weapy1 == b.weapy1 && a.walkbmp == b.walkbmp && a.die1bmp == b.die1bmp &&
           a.die2bmp == b.die2bmp && a.die3bmp == b.die3bmp && a.transparent == b.transparent;
  }

  FuzzGame game_;
  // Stays -1 when the search finds no match, which makes every Run stop at its first line.
  int index_ = -1;
};

}  // namespace fuzz
