// The back surface: a plain 640x480 buffer of 16-bit 5-6-5 pixels in memory.
//
// Everything the game shows is drawn here by software; only the back end's
// Present step knows about a window.  Rectangles are left/top inclusive,
// right/bottom exclusive, and every fill clips to the surface.
//
// A surface bigger than what is shown of it (the shared view's world
// picture, of which only the views are copied to the screen) can be told
// which parts will be seen: every drawer (fills, sprites, text) then clips
// to those parts, so a frame costs the pixels shown, not the picture's size.
// Pixels outside them keep whatever they held.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/color.h"

namespace platform {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// The part of a inside b; false when nothing is left.
inline bool Intersect(const Rect& a, const Rect& b, Rect* out) {
  out->left = std::max(a.left, b.left);
  out->top = std::max(a.top, b.top);
  out->right = std::min(a.right, b.right);
  out->bottom = std::min(a.bottom, b.bottom);
  return out->left < out->right && out->top < out->bottom;
}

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

  // Only the union of `parts` will be seen from now on (overlaps are drawn
  // once).  ShowAll: the whole surface again, as a new surface starts.
  void SetVisible(const std::vector<Rect>& parts);
  void ShowAll() { visible_.clear(); }
  bool AllVisible() const { return visible_.empty(); }

  // draw(clip) for each visible piece of r, clipped to it: the pieces do
  // not overlap, so a blend is applied once a pixel.
  template <class Draw>
  void ForEachVisible(const Rect& r, Draw&& draw) const {
    Rect clip;
    if (visible_.empty()) {
      if (Intersect(r, {0, 0, width_, height_}, &clip)) draw(clip);
      return;
    }
    for (const Rect& piece : visible_)
      if (Intersect(r, piece, &clip)) draw(clip);
  }

 private:
  int width_, height_;
  std::vector<Pixel16> pixels_;
  std::vector<Rect> visible_;  // disjoint, inside the surface; empty: all
};

}  // namespace platform
