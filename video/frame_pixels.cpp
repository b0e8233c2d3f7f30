// Frame pixels: surface to RGB, whole-factor enlargement, PNG files.
#include "video/frame_pixels.h"

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/color.h"
#include "platform/file_access.h"

namespace video {

RgbImage SurfaceRgb(const platform::Surface& surface) {
  RgbImage image;
  image.width = surface.Width();
  image.height = surface.Height();
  image.rgb.resize(static_cast<size_t>(image.width) * image.height * 3);
  const platform::Pixel16* in = surface.Pixels();
  uint8_t* out = image.rgb.data();
  for (size_t i = 0, n = static_cast<size_t>(image.width) * image.height; i < n; ++i) {
    const platform::ColorRef c = platform::FromPixel16(in[i]);
    *out++ = static_cast<uint8_t>(platform::RedOf(c));
    *out++ = static_cast<uint8_t>(platform::GreenOf(c));
    *out++ = static_cast<uint8_t>(platform::BlueOf(c));
  }
  return image;
}

RgbImage ScaleNearest(const RgbImage& image, int scale) {
  if (scale <= 1) return image;
  RgbImage out;
  out.width = image.width * scale;
  out.height = image.height * scale;
  out.rgb.resize(static_cast<size_t>(out.width) * out.height * 3);
  const size_t out_row = static_cast<size_t>(out.width) * 3;
  for (int y = 0; y < image.height; ++y) {
    const uint8_t* in = image.rgb.data() + static_cast<size_t>(y) * image.width * 3;
    uint8_t* row = out.rgb.data() + static_cast<size_t>(y) * scale * out_row;
    for (int x = 0; x < image.width; ++x)
      for (int k = 0; k < scale; ++k)
        std::copy(in + 3 * x, in + 3 * x + 3, row + 3 * (x * scale + k));
    for (int k = 1; k < scale; ++k) std::copy(row, row + out_row, row + k * out_row);
  }
  return out;
}

bool WritePng(const RgbImage& image, const std::string& path, std::string* error) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGB;
  std::string why;
  std::FILE* file = platform::CreateFileReplacing(path, &why);
  if (!file) {
    *error = why;
    return false;
  }
  const bool written =
      png_image_write_to_stdio(&png, file, 0, image.rgb.data(), image.width * 3, nullptr) != 0;
  why = written ? "" : png.message;
  png_image_free(&png);
  if (std::fclose(file) != 0 && written) why = std::strerror(errno);
  if (!why.empty()) std::remove(path.c_str());  // no cut-off picture left behind (a full disk)
  *error = why;
  return why.empty();
}

}  // namespace video
