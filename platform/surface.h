// The back surface: a plain 640x480 buffer of 16-bit 5-6-5 pixels in memory.
//
// Everything the game shows is drawn here by software; only the back end's
// Present step knows about a window.  Rectangles are left/top inclusive,
// right/bottom exclusive, and every fill clips to the surface.
//
// A surface bigger than what is shown of it can be told which parts will
// be seen: every drawer (fills, sprites, text) then clips to those parts, so
// a frame costs the pixels shown, not the picture's size.  Pixels outside
// them keep whatever they held.
//
// The shared view goes one step further (ShowWindows): the surface takes the
// size of the whole world, while only the windows the views show are kept,
// each in its own place of the surface's own (screen-sized) pixels.  The
// drawers work in the world's coordinates, so they draw exactly what a
// world-sized picture would hold there, and no copy is needed afterwards.
#pragma once

#include <algorithm>
#include <cstddef>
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

  // The size drawers clip to: the surface's own, or the world's while
  // ShowWindows is in force.
  int Width() const { return width_; }
  int Height() const { return height_; }
  // The kept pixels, Width() a row (as long as no windows are shown).
  Pixel16* Pixels() { return pixels_.data(); }
  const Pixel16* Pixels() const { return pixels_.data(); }
  Pixel16 PixelAt(int x, int y) const;  // 0 outside the surface or its windows

  // FillSurface: every pixel takes the raw 16-bit value.
  void Fill(Pixel16 pixel);
  // FillRect: a raw 16-bit pixel over the clipped rectangle.
  void FillRect(const Rect& r, Pixel16 pixel);
  // FillRectBlend: opacity 0..255 of the colour over what is there.
  void FillRectBlend(const Rect& r, ColorRef color, int opacity);

  // Only the union of `parts` will be seen from now on (overlaps are drawn
  // once).  ShowAll: the whole surface again, at its own size, as a new
  // surface starts.
  void SetVisible(const std::vector<Rect>& parts);
  void ShowAll();
  bool AllVisible() const { return visible_.empty(); }

  // The surface stands for a width x height world of which only the
  // windows' parts are seen, each kept with its top-left corner at
  // (kept_x, kept_y) of the surface's own pixels (cut to fit them).  Parts
  // may overlap: each window is drawn as if it were alone, so a pixel seen
  // twice holds the same in both places.  Until ShowAll or SetVisible.
  struct Window {
    Rect part;
    int kept_x = 0, kept_y = 0;
  };
  void ShowWindows(int width, int height, const std::vector<Window>& windows);

  // Where the pixels of one visible piece are kept.
  struct Kept {
    Pixel16* corner;  // the kept pixel of the piece's top-left corner
    int left, top, stride;
    Pixel16* At(int x, int y) const {
      return corner + static_cast<ptrdiff_t>(y - top) * stride + (x - left);
    }
  };
  // draw(clip, kept) for each visible piece of r, clipped to it: in one
  // surface the pieces do not overlap, so a blend is applied once a pixel.
  template <class Draw>
  void ForEachVisible(const Rect& r, Draw&& draw) {
    Rect clip;
    if (visible_.empty()) {
      if (Intersect(r, {0, 0, width_, height_}, &clip))
        draw(clip, Kept{pixels_.data(), 0, 0, own_width_});
      return;
    }
    for (const Piece& piece : visible_)
      if (Intersect(r, piece.part, &clip))
        draw(clip,
             Kept{pixels_.data() + static_cast<size_t>(piece.kept_y) * own_width_ + piece.kept_x,
                  piece.part.left, piece.part.top, own_width_});
  }

 private:
  struct Piece {
    Rect part;
    int kept_x, kept_y;  // where part's top-left corner is kept
  };

  int width_, height_;
  int own_width_, own_height_;  // of pixels_
  std::vector<Pixel16> pixels_;
  std::vector<Piece> visible_;  // inside the surface; empty: all
  bool windows_ = false;        // visible_ are ShowWindows' windows
};

}  // namespace platform
