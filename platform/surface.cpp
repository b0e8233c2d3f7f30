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

void Surface::Fill(Pixel16 pixel) {
  if (visible_.empty()) {
    std::fill(pixels_.begin(), pixels_.end(), pixel);
    return;
  }
  FillRect({0, 0, width_, height_}, pixel);
}

void Surface::FillRect(const Rect& r, Pixel16 pixel) {
  ForEachVisible(r, [&](const Rect& c) {
    for (int y = c.top; y < c.bottom; ++y) {
      Pixel16* row = &pixels_[static_cast<size_t>(y) * width_];
      std::fill(row + c.left, row + c.right, pixel);
    }
  });
}

void Surface::FillRectBlend(const Rect& r, ColorRef color, int opacity) {
  if (opacity <= 0) return;
  if (opacity >= 255) {
    FillRect(r, ToPixel16(color));
    return;
  }
  const Blender blender(ToPixel16(color), opacity);
  ForEachVisible(r, [&](const Rect& c) {
    for (int y = c.top; y < c.bottom; ++y) {
      Pixel16* row = &pixels_[static_cast<size_t>(y) * width_];
      for (int x = c.left; x < c.right; ++x) row[x] = blender.Over(row[x]);
    }
  });
}

namespace {

// Appends the pieces of r outside `hole` (at most four: above, below, left,
// right of it).
void Subtract(const Rect& r, const Rect& hole, std::vector<Rect>* out) {
  Rect common;
  if (!Intersect(r, hole, &common)) {
    out->push_back(r);
    return;
  }
  const auto keep = [out](const Rect& piece) {
    if (piece.left < piece.right && piece.top < piece.bottom) out->push_back(piece);
  };
  keep({r.left, r.top, r.right, common.top});
  keep({r.left, common.bottom, r.right, r.bottom});
  keep({r.left, common.top, common.left, common.bottom});
  keep({common.right, common.top, r.right, common.bottom});
}

}  // namespace

void Surface::SetVisible(const std::vector<Rect>& parts) {
  visible_.clear();
  std::vector<Rect> pieces, rest;
  for (const Rect& part : parts) {
    Rect inside;
    if (!Intersect(part, {0, 0, width_, height_}, &inside)) continue;
    pieces.assign(1, inside);
    for (const Rect& kept : visible_) {
      rest.clear();
      for (const Rect& piece : pieces) Subtract(piece, kept, &rest);
      pieces.swap(rest);
    }
    visible_.insert(visible_.end(), pieces.begin(), pieces.end());
  }
  // Nothing of it is seen: an empty piece keeps the list from meaning "all".
  if (visible_.empty()) visible_.push_back({0, 0, 0, 0});
}

}  // namespace platform
