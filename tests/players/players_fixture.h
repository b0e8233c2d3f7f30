// A headless game on a small map built in memory, with the pictures and
// sounds that start-up would have made, and file helpers for model and map
// fixtures written into a throwaway folder.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/gameform.h"
#include "game/world/map.h"
#include "game/world/player.h"
#include "platform/backend.h"

namespace players_test {

namespace fs = std::filesystem;

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "kbplayers-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? pattern : std::string();
    fs::create_directories(path_ + "/baseru");
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  const std::string& Root() const { return path_; }

 private:
  std::string path_;
};

inline void PutLe16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(v & 0xFF);
  out.push_back((v >> 8) & 0xFF);
}
inline void PutLe32(std::vector<uint8_t>& out, uint32_t v) {
  PutLe16(out, v & 0xFFFF);
  PutLe16(out, v >> 16);
}

inline void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}
inline void WriteText(const std::string& path, const std::string& text) {
  WriteFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}
inline std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A 24-bit bottom-up BMP of one colour (r, g, b).
inline std::vector<uint8_t> SolidBmp(int width, int height, int r, int g, int b) {
  const int row = (width * 3 + 3) / 4 * 4;
  std::vector<uint8_t> out = {'B', 'M'};
  PutLe32(out, 54 + row * height);
  PutLe32(out, 0);
  PutLe32(out, 54);
  PutLe32(out, 40);
  PutLe32(out, width);
  PutLe32(out, height);
  PutLe16(out, 1);
  PutLe16(out, 24);
  for (int k = 0; k < 6; ++k) PutLe32(out, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      out.push_back(static_cast<uint8_t>(b));
      out.push_back(static_cast<uint8_t>(g));
      out.push_back(static_cast<uint8_t>(r));
    }
    for (int pad = width * 3; pad < row; ++pad) out.push_back(0);
  }
  return out;
}

// A short 8-bit mono PCM wave.
inline std::vector<uint8_t> TinyWave() {
  std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
  PutLe32(out, 36 + 4);
  for (char c : std::string("WAVEfmt ")) out.push_back(static_cast<uint8_t>(c));
  PutLe32(out, 16);
  PutLe16(out, 1);
  PutLe16(out, 1);
  PutLe32(out, 11025);
  PutLe32(out, 11025);
  PutLe16(out, 1);
  PutLe16(out, 8);
  for (char c : std::string("data")) out.push_back(static_cast<uint8_t>(c));
  PutLe32(out, 4);
  for (int k = 0; k < 4; ++k) out.push_back(128);
  return out;
}

// The game with what start-up would have made: pictures 0..16 (blank),
// "back", the eight model pictures, the named sounds, and a 640x480 open
// map with ten spawn points along the top.
class PlayersTest : public ::testing::Test {
 protected:
  PlayersTest() : g(backend, folder.Root()) {
    for (int k = 0; k <= 16; ++k) g.images.Add("picture" + std::to_string(k));
    g.images.Add("back");
    for (const char* player : {"pl1", "pl2"}) {
      for (const char* kind : {"walk", "die1", "die2", "die3"}) {
        platform::Picture& p = g.images.Add(std::string(player) + kind);
        p.SetTransparent(true);
        p.SetSkip(1, 0);
      }
    }
    for (const char* name : {"respawn", "weappu", "ammopu"}) g.snd.Add(name);
    for (const char* player : {"p1", "p2"})
      for (const char* kind : {"pain25", "pain50", "pain75", "pain100", "die1", "die2", "die3"})
        g.snd.Add(std::string(player) + kind);
    g.world.map = OpenMap();
  }

  static std::unique_ptr<world::Tmap> OpenMap() {
    auto map = std::make_unique<world::Tmap>();
    map->Width = 640;
    map->Height = 480;
    map->EmptyIndex = 1;
    for (int x = 0; x < 640; ++x)
      for (int y = 0; y < 480; ++y) map->Walls[world::Tmap::WallIndex(x, y)] = 1;
    for (int k = 0; k < world::kSpawnPoints; ++k) map->SpawnPoints[k] = {20 + 60 * k, 20};
    return map;
  }

  // Solid wall over x0..x1 by y0..y1, inclusive.
  void Wall(int x0, int y0, int x1, int y1) {
    for (int x = x0; x <= x1; ++x)
      for (int y = y0; y <= y1; ++y) g.world.map->Walls[world::Tmap::WallIndex(x, y)] = 0;
  }

  world::Tplayer& Place(int n, double x, double y, int angle = 0) {
    g.world.players[n] = std::make_unique<world::Tplayer>(g, x, y, angle, n);
    return *g.world.players[n];
  }

  // The frame loop's step 13: both updates, then the retired objects go.
  void UpdatePlayers() {
    for (int n = 1; n <= 2; ++n)
      if (world::Tplayer* p = g.world.Player(n)) p->Update(g);
    g.world.retired.clear();
  }

  std::vector<std::string>& Played() { return backend.Recorder().Played(); }

  TempFolder folder;
  platform::HeadlessBackend backend;
  game::TGameform g;
};

}  // namespace players_test
