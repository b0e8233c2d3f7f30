// The .dx collection files (graph.dx, snd.dx): a format of this project's
// own, documented in docs/dx-format.md.  This header is the one reader and
// writer of the raw records; PictureList and SoundList build on it, and the
// data generators write with it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// A collection file larger than this is not one of the game's (they are a
// few megabytes); the readers refuse it rather than fill the memory.
constexpr uint64_t kMaxCollectionBytes = 512 << 20;

struct DxPicture {
  std::string name;
  int width = 0, height = 0;
  int pattern_width = 0, pattern_height = 0;
  int skip_width = 0, skip_height = 0;
  bool transparent = true;
  uint32_t transparent_color = 0;  // colour value 0x00BBGGRR
  std::vector<uint32_t> pixels;    // width*height colour values, row by row
};

struct DxSound {
  std::string name;
  std::vector<uint8_t> wave;  // a whole RIFF/WAVE file
};

bool WritePictureFile(const std::string& path, const std::vector<DxPicture>& pictures);
bool ReadPictureFile(const std::string& path, std::vector<DxPicture>* pictures, std::string* error);
bool ParsePictureData(const uint8_t* data, size_t size, std::vector<DxPicture>* pictures,
                      std::string* error);

bool WriteSoundFile(const std::string& path, const std::vector<DxSound>& sounds);
bool ReadSoundFile(const std::string& path, std::vector<DxSound>* sounds, std::string* error);
bool ParseSoundData(const uint8_t* data, size_t size, std::vector<DxSound>* sounds,
                    std::string* error);

}  // namespace platform
