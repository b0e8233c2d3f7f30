// The back surface: a plain 640x480 buffer of 16-bit 5-6-5 pixels in memory.
//
// Everything the game shows is drawn here by software; only the back end's
// Present step knows about a window.  Rectangles are left/top inclusive,
// right/bottom exclusive, and every fill clips to the surface.
#pragma once

#include <vector>

#include "platform/color.h"

namespace platform {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

class Surface {
 public:
  Surface(int width = kScreenWidth, int height = kScreenHeight);

  int Width() const { return width_; }
  int Height() const { return height_; }
  Pixel16* Pixels() { return pixels_.data(); }
  const Pixel16* Pixels() const { return pixels_.data(); }
  Pixel16 PixelAt(int x, int y) const;  // 0 outside the surface

  // FillSurface: every pixel takes the raw 16-bit value.
  void Fill(Pixel16 pixel);
  // FillRect: a raw 16-bit pixel over the clipped rectangle.
  void FillRect(const Rect& r, Pixel16 pixel);
  // FillRectBlend: opacity 0..255 of the colour over what is there.
  void FillRectBlend(const Rect& r, ColorRef color, int opacity);

 private:
  int width_, height_;
  std::vector<Pixel16> pixels_;
};

}  // namespace platform
