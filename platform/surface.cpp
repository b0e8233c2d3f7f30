// The back surface: fills with clipping.
#include "platform/surface.h"

#include <algorithm>

#include "platform/blend.h"

namespace platform {

Surface::Surface(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * height_, 0) {}

Pixel16 Surface::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return pixels_[static_cast<size_t>(y) * width_ + x];
}

void Surface::Fill(Pixel16 pixel) { std::fill(pixels_.begin(), pixels_.end(), pixel); }

namespace {

// The part of r inside a width x height surface; false when nothing is left.
bool ClipRect(const Rect& r, int width, int height, Rect* out) {
  out->left = std::max(r.left, 0);
  out->top = std::max(r.top, 0);
  out->right = std::min(r.right, width);
  out->bottom = std::min(r.bottom, height);
  return out->left < out->right && out->top < out->bottom;
}

}  // namespace

void Surface::FillRect(const Rect& r, Pixel16 pixel) {
  Rect c;
  if (!ClipRect(r, width_, height_, &c)) return;
  for (int y = c.top; y < c.bottom; ++y) {
    Pixel16* row = &pixels_[static_cast<size_t>(y) * width_];
    std::fill(row + c.left, row + c.right, pixel);
  }
}

void Surface::FillRectBlend(const Rect& r, ColorRef color, int opacity) {
  if (opacity <= 0) return;
  if (opacity >= 255) {
    FillRect(r, ToPixel16(color));
    return;
  }
  Rect c;
  if (!ClipRect(r, width_, height_, &c)) return;
  const Blender blender(ToPixel16(color), opacity);
  for (int y = c.top; y < c.bottom; ++y) {
    Pixel16* row = &pixels_[static_cast<size_t>(y) * width_];
    for (int x = c.left; x < c.right; ++x) row[x] = blender.Over(row[x]);
  }
}

}  // namespace platform
