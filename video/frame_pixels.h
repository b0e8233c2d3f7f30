// Frame pixels for export: the back surface as 8-bit RGB, widened exactly
// as the game's screenshots widen it, and enlarged by whole factors with
// nearest neighbour so that every game pixel stays a sharp square.
//
// Used by the video encoder and the PNG writer; pure functions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/surface.h"

namespace video {

struct RgbImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // row by row, 3 bytes a pixel
};

// The surface's pixels as the screenshot reads them (FromPixel16).
RgbImage SurfaceRgb(const platform::Surface& surface);
// Each pixel becomes a scale x scale square; scale 1 returns a copy.
RgbImage ScaleNearest(const RgbImage& image, int scale);
// A PNG file of the image, made as a new file (a link or FIFO at the name
// is replaced); false with the reason in *error when it cannot be written,
// and then no part of it is left.
bool WritePng(const RgbImage& image, const std::string& path, std::string* error);

}  // namespace video
