// The back surface: fills with clipping.
#include "platform/surface.h"

#include <algorithm>

#include "platform/blend.h"

namespace platform {

Surface::Surface(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      own_width_(width_),
      own_height_(height_),
      pixels_(static_cast<size_t>(width_) * height_, 0) {}

// Once windows are shown, x and y are world coordinates: the first window holding the point
// answers, and its offset from part's corner is added to kept_x and kept_y. After SetVisible the
// buffer is read directly, so pixels outside the visible parts still report what they held.
Pixel16 Surface::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  if (!windows_) return pixels_[static_cast<size_t>(y) * own_width_ + x];
  for (const Piece& piece : visible_)
    if (x >= piece.part.left && x < piece.part.right && y >= piece.part.top &&
        y < piece.part.bottom)
      return pixels_[static_cast<size_t>(piece.kept_y + y - piece.part.top) * own_width_ +
                     piece.kept_x + x - piece.part.left];
  return 0;
}

void Surface::Fill(Pixel16 pixel) {
  if (visible_.empty()) {
    std::fill(pixels_.begin(), pixels_.end(), pixel);
    return;
  }
  // With a list of pieces only those may change, so the fill takes the clipping path; writing the
  // whole buffer would also overwrite pixels outside them.
  FillRect({0, 0, width_, height_}, pixel);
}

void Surface::FillRect(const Rect& r, Pixel16 pixel) {
  ForEachVisible(r, [&](const Rect& c, const Kept& kept) {
    for (int y = c.top; y < c.bottom; ++y) {
      Pixel16* row = kept.At(c.left, y);
      std::fill(row, row + (c.right - c.left), pixel);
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
  ForEachVisible(r, [&](const Rect& c, const Kept& kept) {
    for (int y = c.top; y < c.bottom; ++y) {
      Pixel16* row = kept.At(c.left, y);
      for (int x = 0; x < c.right - c.left; ++x) row[x] = blender.Over(row[x]);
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
  // Above and below take r's full width, left and right only the rows of `common`, so the strips
  // never overlap. For r {0,0,10,10} and hole {2,3,5,6} they cover 30 + 40 + 6 + 15 = 91 pixels,
  // which is 100 less the hole's 9.
  keep({r.left, r.top, r.right, common.top});
  keep({r.left, common.bottom, r.right, r.bottom});
  keep({r.left, common.top, common.left, common.bottom});
  keep({common.right, common.top, r.right, common.bottom});
}

}  // namespace

void Surface::ShowAll() {
  visible_.clear();
  windows_ = false;
  width_ = own_width_;
  height_ = own_height_;
}

void Surface::SetVisible(const std::vector<Rect>& parts) {
  // Must come first: it restores the surface's own size, so the parts below are not clipped to the
  // world of an earlier ShowWindows.
  ShowAll();
  std::vector<Rect> pieces, rest;
  for (const Rect& part : parts) {
    Rect inside;
    if (!Intersect(part, {0, 0, width_, height_}, &inside)) continue;
    pieces.assign(1, inside);
    // Cuts away everything earlier parts already cover, so the pieces in visible_ stay disjoint
    // and a blend touches each pixel once.
    for (const Piece& kept : visible_) {
      rest.clear();
      for (const Rect& piece : pieces) Subtract(piece, kept.part, &rest);
      pieces.swap(rest);
    }
    for (const Rect& piece : pieces) visible_.push_back({piece, piece.left, piece.top});
  }
  // Nothing of it is seen: an empty piece keeps the list from meaning "all".
  if (visible_.empty()) visible_.push_back({{0, 0, 0, 0}, 0, 0});
}

void Surface::ShowWindows(int width, int height, const std::vector<Window>& windows) {
  ShowAll();
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  windows_ = true;
  for (const Window& w : windows) {
    // The part inside the world, then inside the kept pixels.
    Rect part;
    if (!Intersect(w.part, {0, 0, width_, height_}, &part)) continue;
    // Offset from world to kept coordinates. For part {1000,0,1700,480} kept at (0,0) of 640x480,
    // dx is -1000; the kept rectangle is cut from 700 to 640 wide, and subtracting dx gives the
    // world piece {1000,0,1640,480}.
    const int dx = w.kept_x - w.part.left, dy = w.kept_y - w.part.top;
    Rect kept;
    if (!Intersect({part.left + dx, part.top + dy, part.right + dx, part.bottom + dy},
                   {0, 0, own_width_, own_height_}, &kept))
      continue;
    visible_.push_back(
        {{kept.left - dx, kept.top - dy, kept.right - dx, kept.bottom - dy}, kept.left, kept.top});
  }
  if (visible_.empty()) visible_.push_back({{0, 0, 0, 0}, 0, 0});
}

}  // namespace platform
