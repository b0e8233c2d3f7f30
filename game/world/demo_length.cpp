/*
 * Turns a demo's file size into a count of whole frames, and a frame count into clock text,
 * without opening the file.
 */
#include "game/world/demo_length.h"

#include <filesystem>
#include <system_error>

#include "game/frame_rate.h"
#include "game/world/demo.h"

namespace world {

int64_t DemoFramesOfSize(uint64_t size) {
  constexpr uint64_t kStart = kDemoHeaderSize + kDemoTablesSize;
  // The size is tested first because the unsigned subtraction would wrap. A partial frame is
  // dropped: 45 bytes past the tables make 2 frames.
  return size < kStart ? 0 : static_cast<int64_t>((size - kStart) / (2 * kDemoRecordSize));
}

int64_t DemoFramesOfFile(const std::string& path) {
  std::error_code ec;
  const uint64_t size = std::filesystem::file_size(path, ec);
  return ec ? -1 : DemoFramesOfSize(size);
}

std::string FramesAsClock(int64_t frames) {
  // The -1 of an unreadable file shows as 0:00.
  if (frames < 0) frames = 0;
  const int64_t seconds = frames / game::kFramesPerSecond;
  const int64_t s = seconds % 60;
  return std::to_string(seconds / 60) + ":" + (s < 10 ? "0" : "") + std::to_string(s);
}

}  // namespace world
