// Frame pixels: surface to RGB, whole-factor enlargement.
#include "video/frame_pixels.h"

#include <algorithm>

#include "platform/color.h"

namespace video {

RgbImage SurfaceRgb(const platform::Surface& surface) {
  RgbImage image;
  image.width = surface.Width();
  image.height = surface.Height();
  // The cast comes first so that the product is computed in size_t and not in int.
  image.rgb.resize(static_cast<size_t>(image.width) * image.height * 3);
  const platform::Pixel16* in = surface.Pixels();
  uint8_t* out = image.rgb.data();
  // Pixels are read as one run of width * height, so the surface must have no gap between rows.
  for (size_t i = 0, n = static_cast<size_t>(image.width) * image.height; i < n; ++i) {
    const platform::ColorRef c = platform::FromPixel16(in[i]);
    *out++ = static_cast<uint8_t>(platform::RedOf(c));
    *out++ = static_cast<uint8_t>(platform::GreenOf(c));
    *out++ = static_cast<uint8_t>(platform::BlueOf(c));
  }
  return image;
}

RgbImage ScaleNearest(const RgbImage& image, int scale) {
  // Zero and negative factors also return a plain copy.
  if (scale <= 1) return image;
  RgbImage out;
  out.width = image.width * scale;
  out.height = image.height * scale;
  out.rgb.resize(static_cast<size_t>(out.width) * out.height * 3);
  const size_t out_row = static_cast<size_t>(out.width) * 3;
  for (int y = 0; y < image.height; ++y) {
    const uint8_t* in = image.rgb.data() + static_cast<size_t>(y) * image.width * 3;
    uint8_t* row = out.rgb.data() + static_cast<size_t>(y) * scale * out_row;
    // Builds one enlarged row: at scale 3, source pixel 1 fills output pixels 3, 4 and 5.
    for (int x = 0; x < image.width; ++x)
      for (int k = 0; k < scale; ++k)
        std::copy(in + 3 * x, in + 3 * x + 3, row + 3 * (x * scale + k));
    // The finished row is copied scale - 1 times below itself, which completes the squares without
    // visiting the source pixels again.
    for (int k = 1; k < scale; ++k) std::copy(row, row + out_row, row + k * out_row);
  }
  return out;
}

}  // namespace video
