// Fixtures of the demo tests: a throwaway game folder with an open map,
// and demo files put together byte by byte.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "../support/temp_game_dir.h"
#include "game/gameform.h"
#include "game/world/demo.h"
#include "game/world/map_text.h"

namespace demo_test {

namespace fs = std::filesystem;

// root/baseru/{maps,demos}, removed at the end of the test.
class TempGameDir : public testing_support::TempGameDir {
 public:
  TempGameDir() : testing_support::TempGameDir("kb_demo_test", {"maps", "demos"}) {}
  // A 640x480 map without walls; spawn point k at (40 + 50k, 60 + 30k).
  void WriteOpenMap(const std::string& name) const {
    world::MapText text;
    text.title = "open";
    for (int k = 0; k < world::kSpawnPoints; ++k) text.spawns[k] = {40 + 50 * k, 60 + 30 * k};
    world::MapImage image;
    image.width = 640;
    image.height = 480;
    image.indices.assign(640 * 480, 0);
    std::vector<uint8_t> file;
    std::string error;
    if (!world::EncodeKmp(text, image, &file, &error)) throw std::runtime_error(error);
    Write("maps/" + name, std::string(file.begin(), file.end()));
  }
};

// A game object over a temporary folder, with no start-up run.
struct Game {
  TempGameDir dir;
  platform::HeadlessBackend backend;
  game::TGameform g{backend, dir.Root()};
};

using Frame = std::pair<world::DemoRecord, world::DemoRecord>;

inline world::DemoRecord Record(int x, int y, int angle, int weapon = 0, int events = 0,
                                int health = 100, int armor = 0) {
  world::DemoRecord r;
  r.x = static_cast<uint16_t>((x & 0x0FFF) | events);
  r.y = static_cast<uint16_t>(y | (angle >= 256 ? 0x8000 : 0));
  r.angle = static_cast<uint8_t>(angle & 0xFF);
  r.weapon = static_cast<uint8_t>(weapon);
  r.health = static_cast<int16_t>(health);
  r.armor = static_cast<uint8_t>(armor);
  return r;
}

// Header, tables (entry i of table t is (i + t) % 3) and frames.
inline std::string DemoBytes(const world::DemoHeader& header, const std::vector<Frame>& frames) {
  std::string bytes = world::EncodeDemoHeader(header);
  for (int t = 0; t < 3; ++t)
    for (int i = 0; i < 101; ++i) bytes.push_back(static_cast<char>((i + t) % 3));
  for (const Frame& f : frames) {
    uint8_t out[2 * world::kDemoRecordSize];
    world::EncodeDemoRecord(f.first, out);
    world::EncodeDemoRecord(f.second, out + world::kDemoRecordSize);
    bytes.append(reinterpret_cast<const char*>(out), sizeof out);
  }
  return bytes;
}

inline world::DemoHeader Header(const std::string& map, uint8_t bot = 0) {
  world::DemoHeader h;
  h.map = map;
  h.p1name = "KILLER";
  h.p2name = "ROLLER";
  h.p1model = "m/one";
  h.p2model = "m/two";
  h.bot = bot;
  return h;
}

}  // namespace demo_test
