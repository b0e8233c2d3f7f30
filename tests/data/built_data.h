// Where the generated game data of this build lives, and small readers the
// data tests share.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace data_test {

namespace fs = std::filesystem;

// KB_BUILD_DIR must be defined by the build as a string literal.
inline fs::path BuiltData() { return fs::path(KB_BUILD_DIR) / "baseru"; }

// A file that cannot be opened gives an empty vector, not an error.
inline std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads up to 4 bytes, lowest first: 0x22 0x56 gives 0x5622, or 22050. The caller must keep at +
// bytes within the vector.
inline uint32_t Le(const std::vector<uint8_t>& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(b[at + i]) << (8 * i);
  return v;
}

// The fields of a canonical 44-byte-header PCM wave file.
struct WaveInfo {
  bool valid = false;
  int channels = 0, rate = 0, bits = 0;
  std::vector<int16_t> samples;
};

// Expects the data chunk at byte 36 and gives up on any other layout.
inline WaveInfo ParseWave(const std::vector<uint8_t>& b) {
  WaveInfo w;
  if (b.size() < 44 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
      std::string(b.begin() + 8, b.begin() + 16) != "WAVEfmt " || Le(b, 20, 2) != 1 ||
      std::string(b.begin() + 36, b.begin() + 40) != "data")
    return w;
  w.channels = static_cast<int>(Le(b, 22, 2));
  w.rate = static_cast<int>(Le(b, 24, 4));
  w.bits = static_cast<int>(Le(b, 34, 2));
  uint32_t size = Le(b, 40, 4);
  // A data size running past the end leaves valid false, though the format fields are already
  // filled.
  if (44 + static_cast<size_t>(size) > b.size()) return w;
  // An odd last byte is dropped.
  for (size_t i = 44; i + 1 < 44 + size; i += 2)
    w.samples.push_back(static_cast<int16_t>(Le(b, i, 2)));
  w.valid = true;
  return w;
}

}  // namespace data_test
