// Frame pixels for export: the back surface as 8-bit RGB, widened exactly
// as the game's screenshots widen it, and enlarged by whole factors with
// nearest neighbour so that every game pixel stays a sharp square.
//
// Used by the video encoder and by kbtool for PNG frames and picture
// sheets (written with platform/png_file.h); pure functions.
#pragma once

#include <cstdint>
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

}  // namespace video
