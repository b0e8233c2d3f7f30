// A fresh directory under the system temp folder, removed at the end.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace platform_test {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kbplat-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~TempDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A minimal 8-bit mono PCM wave file with the given samples.
inline std::vector<uint8_t> MakeWave(const std::vector<uint8_t>& samples) {
  std::vector<uint8_t> w;
  // Byte by byte: GCC 12 warns falsely about inserting a range here.
  auto text = [&](const char* s) {
    for (int i = 0; i < 4; ++i) w.push_back(static_cast<uint8_t>(s[i]));
  };
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) w.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) {
    w.push_back(v & 0xFF);
    w.push_back(v >> 8);
  };
  text("RIFF");
  u32(static_cast<uint32_t>(36 + samples.size()));
  text("WAVE");
  text("fmt ");
  u32(16);
  u16(1);      // PCM
  u16(1);      // mono
  u32(22050);  // rate
  u32(22050);  // bytes per second
  u16(1);      // block align
  u16(8);      // bits
  text("data");
  u32(static_cast<uint32_t>(samples.size()));
  w.insert(w.end(), samples.begin(), samples.end());
  return w;
}

}  // namespace platform_test
