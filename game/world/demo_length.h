// The length of a demo, from the size of its file: each frame is two
// 10-byte records after the header and tables, so the size alone tells
// how long a replay runs without reading the frames.
#pragma once

#include <cstdint>
#include <string>

namespace world {

// Whole frames in a demo file of `size` bytes (0 when shorter than its
// header and tables).
int64_t DemoFramesOfSize(uint64_t size);
// Whole frames in the file at path; -1 when it cannot be read.
int64_t DemoFramesOfFile(const std::string& path);
// "m:ss" of a number of match frames.
std::string FramesAsClock(int64_t frames);

}  // namespace world
