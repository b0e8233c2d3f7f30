// Small handmade maps for the map tests, written byte by byte at the file
// format's offsets (independently of the map tool's encoder), and a game
// object with a map installed.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/gameform.h"
#include "game/world/map.h"

namespace maptest {

constexpr size_t kRoutesAt = 296 + 3156;
constexpr size_t kPaletteAt = kRoutesAt + 14288;
constexpr size_t kPixelsAt = kPaletteAt + 768;

inline void Put32(std::vector<uint8_t>& f, size_t at, int32_t v) {
  for (int k = 0; k < 4; ++k)
    f[at + k] = static_cast<uint8_t>((static_cast<uint32_t>(v) >> (8 * k)) & 0xFF);
}

// A map file image of the given size: all pixels `fill`, palette entry k =
// (k, 255 - k, k / 2), empty index 0, nothing placed.
inline std::vector<uint8_t> MakeKmp(int width, int height, uint8_t fill = 0) {
  const int column = width == 1280 ? 960 : 480;
  std::vector<uint8_t> f(kPixelsAt + static_cast<size_t>(width) * column, fill);
  std::fill(f.begin(), f.begin() + kPixelsAt, 0);
  std::memcpy(f.data(), "KMP\x02", 4);
  f[288] = width & 0xFF;
  f[289] = width >> 8;
  f[290] = height & 0xFF;
  f[291] = height >> 8;
  for (int k = 0; k < 256; ++k) {
    f[kPaletteAt + 3 * k] = static_cast<uint8_t>(k);
    f[kPaletteAt + 3 * k + 1] = static_cast<uint8_t>(255 - k);
    f[kPaletteAt + 3 * k + 2] = static_cast<uint8_t>(k / 2);
  }
  return f;
}

inline size_t PixelAt(int width, int x, int y) {
  return kPixelsAt + static_cast<size_t>(x) * (width == 1280 ? 960 : 480) + y;
}

// Fills the rectangle [x0, x1) x [y0, y1) of the image with `index`.
inline void PaintRect(std::vector<uint8_t>& f, int width, int x0, int y0, int x1, int y1,
                      uint8_t index) {
  for (int x = x0; x < x1; ++x)
    for (int y = y0; y < y1; ++y) f[PixelAt(width, x, y)] = index;
}

// A fresh temporary directory with baseru/maps in it, removed at the end.
class TempData {
 public:
  TempData() {
    static int counter = 0;
    dir_ = std::filesystem::temp_directory_path() /
           ("kb_maptest_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(dir_ / "baseru" / "maps");
  }
  ~TempData() { std::filesystem::remove_all(dir_); }
  std::string Dir() const { return dir_.string(); }
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::ofstream out(dir_ / "baseru" / "maps" / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }

 private:
  std::filesystem::path dir_;
};

// A headless game whose current map is parsed from `file`.
struct GameWithMap {
  explicit GameWithMap(const std::vector<uint8_t>& file) : g(backend, "/nonexistent") {
    g.world.map = std::make_unique<world::Tmap>();
    std::string error;
    ok = world::ParseKmp(file, g.world.map.get(), &g.world.routes, nullptr, nullptr, &error);
  }
  world::Tmap& map() { return *g.world.map; }

  platform::HeadlessBackend backend;
  game::TGameform g;
  bool ok = false;
};

}  // namespace maptest
