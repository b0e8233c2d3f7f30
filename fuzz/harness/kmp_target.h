// Fuzz target: a .kmp map file.  The reader (ParseKmp), the map checker,
// the map tool's view of the same file (DecodeKmp, its text and back), and
// a short bot match on whatever the reader accepts: spawn points, items and
// routes all come from the file.
#pragma once

#include <string>
#include <vector>

#include "console/interpreter.h"
#include "fuzz/harness/fuzz_game.h"
#include "fuzz/harness/invariants.h"
#include "game/world/map.h"
#include "game/world/map_check.h"
#include "game/world/map_text.h"

namespace fuzz {

class KmpTarget {
 public:
  static constexpr int kFrames = 40;

  explicit KmpTarget(const std::string& data_dir) : game_(data_dir, "fuzz_kmp") {
    game_.Start();
    game_.g().menu.MapList.push_back(kMapName);
  }

  // "" when everything held, else what broke.
  std::string Run(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> file(data, data + size);
    world::Tmap map;
    world::RouteRecord routes;
    std::string title, error;
    std::vector<platform::ColorRef> picture;
    if (!world::ParseKmp(file, &map, &routes, &title, &picture, &error))
      return error.empty() ? "ParseKmp refused without a reason" : "";
    if (picture.size() != static_cast<size_t>(map.Width) * map.Height) return "picture size";
    if (title.size() > 255) return "title longer than its field";

    for (const world::MapProblem& problem : world::CheckMap(map, routes))
      if (problem.what.empty()) return "a map problem without a description";

    std::string why = CheckMapTool(file);
    if (!why.empty()) return why;
    return Play(data, size);
  }

 private:
  static constexpr const char* kMapName = "fuzz.kmp";

  static std::string CheckMapTool(const std::vector<uint8_t>& file) {
    world::MapText text;
    world::MapImage image;
    std::string error;
    if (!world::DecodeKmp(file, &text, &image, &error))
      return "DecodeKmp refused a file ParseKmp took: " + error;
    const std::string written = world::WriteMapText(text);
    world::MapText again;
    if (!world::ParseMapText(written, &again, &error))
      return "the map tool's text of a map does not read back: " + error;
    if (world::WriteMapText(again) != written) return "map text changed on a round trip";
    std::vector<uint8_t> rebuilt;
    if (!world::EncodeKmp(again, image, &rebuilt, &error))
      return "EncodeKmp refused a decoded map: " + error;
    return "";
  }

  // The bot on player 1 follows the file's routes; player 2 walks.
  std::string Play(const uint8_t* data, size_t size) {
    if (!WriteBytes(game_.Path("maps/" + std::string(kMapName)), data, size))
      return "cannot write the scratch map";
    game_.Reset();
    game::TGameform& g = game_.g();
    g.settings.p1bot = 1;
    g.settings.ksensitivity = 5;
    if (!game_.StartMatchOn(kMapName)) return "a map ParseKmp took does not start a match";
    std::string why = CheckGame(g);
    for (int f = 0; f < kFrames && why.empty(); ++f) {
      game_.backend.SetKey(f % 20 < 12 ? 0x26 : 0x25, true);  // up, then left
      game_.backend.MoveMouse(9);
      game_.Frame();
      game_.backend.SetKey(0x26, false);
      game_.backend.SetKey(0x25, false);
      why = CheckGame(g);
      if (why.empty() && f == kFrames / 2) console::ExecuteLine(g, "]cameratype 1");
    }
    return why.empty() ? "" : "frame: " + why;
  }

  FuzzGame game_;
};

}  // namespace fuzz
