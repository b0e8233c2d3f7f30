// The software blitter.
//
// The rotated drawers walk the destination: the sprite's rotated bounding
// box is clipped to the surface, each row is trimmed to the span whose
// pixel centres map inside the pattern, and along the span the source
// position advances in 16.16 fixed point (nearest neighbour).  Nothing is
// allocated per call.
#include "platform/draw.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/blend.h"

namespace platform {
namespace {

// One pattern of a picture's drawable copy.
struct Frame {
  const Pixel16* origin = nullptr;  // top-left pixel of the pattern
  int stride = 0;                   // pixels per image row
  int width = 0, height = 0;
  bool keyed = false;  // transparent pixels are skipped
  Pixel16 key = 0;
  Picture::Box ink;  // inside the frame; see-through all round it
};

bool FrameOf(const Picture& picture, int pattern, Frame* frame) {
  int ox, oy;
  if (!picture.Restored() || !picture.PatternOrigin(pattern, &ox, &oy)) return false;
  frame->stride = picture.Width();
  frame->origin = picture.Drawable().data() + static_cast<size_t>(oy) * frame->stride + ox;
  frame->width = std::min(picture.PatternWidth(), picture.Width() - ox);
  frame->height = std::min(picture.PatternHeight(), picture.Height() - oy);
  frame->keyed = picture.Transparent() && !picture.Opaque();
  frame->key = ToPixel16(picture.TransparentColor());
  const Picture::Box ink = picture.InkBox(pattern);
  frame->ink = {std::max(ink.left, 0), std::max(ink.top, 0), std::min(ink.right, frame->width),
                std::min(ink.bottom, frame->height)};
  return frame->ink.left < frame->ink.right && frame->ink.top < frame->ink.bottom;
}

// Exact sine and cosine on the quarter turns, so that upright and
// right-angle sprites come out pixel for pixel.
void TurnOf(int angle, double* c, double* s) {
  const int a = ((angle % 256) + 256) % 256;
  switch (a) {
    case 0:
      *c = 1;
      *s = 0;
      return;
    case 64:
      *c = 0;
      *s = 1;
      return;
    case 128:
      *c = -1;
      *s = 0;
      return;
    case 192:
      *c = 0;
      *s = -1;
      return;
    default: {
      // Worked out once per angle: the same library calls on the same
      // arguments, so the same values.
      struct Table {
        double c[256], s[256];
        Table() {
          for (int k = 0; k < 256; ++k) {
            const double radians = k * (2.0 * M_PI / 256.0);
            c[k] = std::cos(radians);
            s[k] = std::sin(radians);
          }
        }
      };
      static const Table table;
      *c = table.c[a];
      *s = table.s[a];
    }
  }
}

// floor(v) as an integer, without the library call, for |v| < 2^63.
inline int64_t FloorToInt(double v) {
  const int64_t i = static_cast<int64_t>(v);
  return i - (v < static_cast<double>(i) ? 1 : 0);
}
inline int64_t CeilToInt(double v) {
  const int64_t i = static_cast<int64_t>(v);
  return i + (v > static_cast<double>(i) ? 1 : 0);
}

// The pixels of one destination row: source position (fu, fv) in 16.16
// fixed point for out[first], stepping (step_u, step_v) a pixel.  Keyed
// frames skip the transparent colour.  The caller trimmed the span so that
// every position lies inside the frame.
template <bool kKeyed, class Int, class Put>
void SpanOf(const Frame& frame, Pixel16* out, int first, int last, Int fu, Int fv, Int step_u,
            Int step_v, Put put) {
  const Pixel16* origin = frame.origin;
  const Int stride = frame.stride;
  const Pixel16 key = frame.key;
  for (int i = first; i < last; ++i, fu += step_u, fv += step_v) {
    const Pixel16 p = origin[(fv >> 16) * stride + (fu >> 16)];
    if (!kKeyed || p != key) put(out[i], p);
  }
}

// The spans of one sprite, in 32-bit arithmetic where that is exact:
// positions inside a frame below 2^14 pixels each way, steps below 2^30 and
// rows below 2^16 pixels keep positions (even one step past the end) and
// indexes below 2^31.  64 bits otherwise.  Decided once a sprite.
class SpanWalker {
 public:
  SpanWalker(const Frame& frame, int64_t step_u, int64_t step_v)
      : frame_(frame), step_u_(step_u), step_v_(step_v) {
    constexpr int64_t kStepLimit = int64_t{1} << 30;
    narrow_ = frame.width < (1 << 14) && frame.height < (1 << 14) && frame.stride < (1 << 16) &&
              step_u > -kStepLimit && step_u < kStepLimit && step_v > -kStepLimit &&
              step_v < kStepLimit;
  }

  template <class Put>
  void Draw(Pixel16* out, int first, int last, int64_t fu, int64_t fv, Put put) const {
    if (narrow_ && frame_.keyed)
      SpanOf<true, int32_t>(frame_, out, first, last, static_cast<int32_t>(fu),
                            static_cast<int32_t>(fv), static_cast<int32_t>(step_u_),
                            static_cast<int32_t>(step_v_), put);
    else if (narrow_)
      SpanOf<false, int32_t>(frame_, out, first, last, static_cast<int32_t>(fu),
                             static_cast<int32_t>(fv), static_cast<int32_t>(step_u_),
                             static_cast<int32_t>(step_v_), put);
    else if (frame_.keyed)
      SpanOf<true, int64_t>(frame_, out, first, last, fu, fv, step_u_, step_v_, put);
    else
      SpanOf<false, int64_t>(frame_, out, first, last, fu, fv, step_u_, step_v_, put);
  }

  // The source pixels of a span of `count` pixels, into `to`.
  void Gather(Pixel16* to, int count, int64_t fu, int64_t fv) const {
    if (narrow_)
      GatherOf<int32_t>(to, count, static_cast<int32_t>(fu), static_cast<int32_t>(fv),
                        static_cast<int32_t>(step_u_), static_cast<int32_t>(step_v_));
    else
      GatherOf<int64_t>(to, count, fu, fv, step_u_, step_v_);
  }

  // put_row(out, source pixels, n) over the span, a chunk at a time: a row
  // operation the compiler can vectorise, after a plain gathering loop.
  template <class PutRow>
  void DrawRows(Pixel16* out, int count, int64_t fu, int64_t fv, PutRow put_row) const {
    constexpr int kChunk = 256;
    Pixel16 source[kChunk];
    for (int done = 0; done < count; done += kChunk) {
      const int n = std::min(kChunk, count - done);
      Gather(source, n, fu + step_u_ * done, fv + step_v_ * done);
      put_row(out + done, source, n);
    }
  }

  const Frame& frame() const { return frame_; }

 private:
  template <class Int>
  void GatherOf(Pixel16* to, int count, Int fu, Int fv, Int step_u, Int step_v) const {
    const Pixel16* origin = frame_.origin;
    const Int stride = frame_.stride;
    for (int i = 0; i < count; ++i, fu += step_u, fv += step_v)
      to[i] = origin[(fv >> 16) * stride + (fu >> 16)];
  }

  const Frame& frame_;
  int64_t step_u_, step_v_;
  bool narrow_ = false;
};

// The t of a0 + d*t inside [low, high), narrowing [*t0, *t1]; `inverse` is
// 1/d, worked out once a sprite (a row pays two multiplications, not two
// divisions).  The caller trims the span exactly afterwards, so the last
// bit of the quotient does not matter.
struct AxisSpan {
  double inverse = 0, enter = 0, leave = 0;  // t grows from enter to leave
  bool flat;                                 // d is 0: the whole row is inside or outside

  AxisSpan(double d, double low, double high) : flat(std::fabs(d) < 1e-12) {
    if (flat) {
      enter = low;
      leave = high;
      return;
    }
    inverse = 1 / d;
    enter = d > 0 ? low : high;
    leave = d > 0 ? high : low;
  }

  void Narrow(double a0, double* t0, double* t1) const {
    if (flat) {
      if (a0 < enter || a0 >= leave) *t1 = *t0 - 1;  // empty
      return;
    }
    *t0 = std::max(*t0, (enter - a0) * inverse);
    *t1 = std::min(*t1, (leave - a0) * inverse);
  }
};

constexpr double kFixed = 65536.0;

struct Bounds {
  double min_x, max_x, min_y, max_y;
};

// The box around the rectangle [u0, u1] x [v0, v1] turned by (c, s).
Bounds RotatedBounds(double c, double s, double u0, double u1, double v0, double v1) {
  Bounds b{1e300, -1e300, 1e300, -1e300};
  for (double u : {u0, u1}) {
    for (double v : {v0, v1}) {
      const double rx = c * u - s * v, ry = s * u + c * v;
      b.min_x = std::min(b.min_x, rx);
      b.max_x = std::max(b.max_x, rx);
      b.min_y = std::min(b.min_y, ry);
      b.max_y = std::max(b.max_y, ry);
    }
  }
  return b;
}

// Maps every destination pixel of the rotated, scaled frame back to its
// source pixel and hands each row's span of them to
// span(walker, first destination pixel, count, fu, fv), with the 16.16
// source position of the first.
template <class Span>
void DrawTransformed(Surface& surface, const Frame& frame, int x, int y, int width, int height,
                     double cx, double cy, int angle, Span span) {
  if (width <= 0 || height <= 0 || !std::isfinite(cx) || !std::isfinite(cy)) return;
  double c, s;
  TurnOf(angle, &c, &s);
  const double px = cx * width, py = cy * height;

  // Bounding box of the rotated rectangle around (x, y).
  const Bounds box = RotatedBounds(c, s, -px, width - px, -py, height - py);
  // Clamped in floating point first, so far-off boxes never overflow int.
  const auto clamp = [](double v, int limit) {
    return static_cast<int>(std::min<double>(std::max(v, 0.0), limit));
  };
  const int x0 = clamp(std::floor(x + box.min_x), surface.Width());
  const int x1 = clamp(std::ceil(x + box.max_x), surface.Width());
  const int y0 = clamp(std::floor(y + box.min_y), surface.Height());
  const int y1 = clamp(std::ceil(y + box.max_y), surface.Height());
  if (x0 >= x1 || y0 >= y1) return;

  // Source position (in source pixels) of destination centre (X+.5, Y+.5):
  //   su = (px + c*dx + s*dy) * kx,  sv = (py - s*dx + c*dy) * ky.
  // Every row starts from the box's left edge x0, whatever part of it is
  // visible, so a pixel maps to the same source pixel however it is clipped.
  const double kx = static_cast<double>(frame.width) / width;
  const double ky = static_cast<double>(frame.height) / height;
  const double su_per_x = c * kx, sv_per_x = -s * ky;
  const int64_t step_u = std::llround(su_per_x * kFixed);
  const int64_t step_v = std::llround(sv_per_x * kFixed);
  // Only pixels over the frame's ink can be drawn: the rest of the frame is
  // see-through, so the spans and rows stop at the ink's edges.
  const Picture::Box& ink = frame.ink;
  const int64_t low_u = int64_t{ink.left} << 16, low_v = int64_t{ink.top} << 16;
  const uint64_t span_u = static_cast<uint64_t>(ink.right - ink.left) << 16;
  const uint64_t span_v = static_cast<uint64_t>(ink.bottom - ink.top) << 16;
  const AxisSpan along_u(su_per_x, ink.left, ink.right), along_v(sv_per_x, ink.top, ink.bottom);
  // The ink's box on the surface, a pixel wider each way than its exact
  // bounds (the spans are trimmed in fixed point).
  const Bounds inked = RotatedBounds(c, s, ink.left / kx - px, ink.right / kx - px,
                                     ink.top / ky - py, ink.bottom / ky - py);
  const Rect drawn = {std::max(x0, clamp(std::floor(x + inked.min_x) - 1, surface.Width())),
                      std::max(y0, clamp(std::floor(y + inked.min_y) - 1, surface.Height())),
                      std::min(x1, clamp(std::ceil(x + inked.max_x) + 1, surface.Width())),
                      std::min(y1, clamp(std::ceil(y + inked.max_y) + 1, surface.Height()))};
  const SpanWalker walker(frame, step_u, step_v);
  const double dx = x0 + 0.5 - x;

  // The rows' spans are worked out a batch at a time before any is drawn:
  // the rows do not depend on each other, so the processor overlaps their
  // set-up instead of waiting for each row's chain of arithmetic.
  struct RowSpan {
    int row, first, count;
    int64_t fu, fv;
  };
  constexpr int kBatch = 32;
  RowSpan spans[kBatch];
  surface.ForEachVisible(drawn, [&](const Rect& clip, const Surface::Kept& kept) {
    for (int top = clip.top; top < clip.bottom; top += kBatch) {
      int found = 0;
      for (int row = top; row < std::min(top + kBatch, clip.bottom); ++row) {
        const double dy = row + 0.5 - y;
        const double su = (px + c * dx + s * dy) * kx;
        const double sv = (py - s * dx + c * dy) * ky;
        double t0 = 0, t1 = x1 - x0;
        along_u.Narrow(su, &t0, &t1);
        along_v.Narrow(sv, &t0, &t1);
        if (t0 > t1) continue;
        // One pixel of slack each side, then trimmed exactly in fixed
        // point: along a row the inside positions form one run.
        int first = std::max(clip.left - x0, static_cast<int>(FloorToInt(t0)) - 1);
        int last = std::min(clip.right - x0, static_cast<int>(CeilToInt(t1)) + 1);  // exclusive
        if (first >= last) continue;
        const int64_t fu0 = FloorToInt(su * kFixed);
        const int64_t fv0 = FloorToInt(sv * kFixed);
        const auto inside = [&](int i) {
          return static_cast<uint64_t>(fu0 + step_u * i - low_u) < span_u &&
                 static_cast<uint64_t>(fv0 + step_v * i - low_v) < span_v;
        };
        while (first < last && !inside(first)) ++first;
        while (last > first && !inside(last - 1)) --last;
        spans[found++] = {row, first, last - first, fu0 + step_u * first, fv0 + step_v * first};
      }
      for (int k = 0; k < found; ++k)
        span(walker, kept.At(x0 + spans[k].first, spans[k].row), spans[k].count, spans[k].fu,
             spans[k].fv);
    }
  });
}

}  // namespace

namespace {

// A row of a keyed sprite as one select over every pixel: written so that
// the compiler vectorises it.  Cheapest where drawn pixels are dense.
void SelectRow(Pixel16* out, const Pixel16* in, int count, Pixel16 key) {
  for (int i = 0; i < count; ++i) out[i] = in[i] != key ? in[i] : out[i];
}

// A row of a keyed sprite through the picture's runs: image columns
// [from, to) of image row `runs`, copied to out[0..to-from).
void CopyRuns(Pixel16* out, const Pixel16* image_row, const Picture::Run* first,
              const Picture::Run* last, int from, int to) {
  // The first run that ends after `from`.
  first =
      std::partition_point(first, last, [from](const Picture::Run& r) { return r.end <= from; });
  for (; first != last && first->begin < to; ++first) {
    const int b = std::max(first->begin, from), e = std::min(first->end, to);
    std::memcpy(out + (b - from), image_row + b, static_cast<size_t>(e - b) * sizeof(Pixel16));
  }
}

// Runs pay per stretch, the select per pixel: runs win when a row of the
// pattern holds few stretches for its width.
constexpr int kPixelsPerRun = 24;
constexpr int kMinRunWidth = 64;

// An unkeyed frame within one visible piece: a plain copy, row by row.
void CopyIn(const Surface::Kept& kept, const Frame& frame, int x, int y, const Rect& clip) {
  const size_t bytes = static_cast<size_t>(clip.right - clip.left) * sizeof(Pixel16);
  const Pixel16* in =
      frame.origin + static_cast<size_t>(clip.top - y) * frame.stride + (clip.left - x);
  Pixel16* out = kept.At(clip.left, clip.top);
  for (int row = clip.top; row < clip.bottom; ++row, in += frame.stride, out += kept.stride)
    std::memcpy(out, in, bytes);
}

// DrawSprite within one visible piece of the surface.
void DrawSpriteIn(const Surface::Kept& kept, const Picture& picture, const Frame& frame, int x,
                  int y, int pattern, const Rect& clip) {
  if (!frame.keyed) {
    CopyIn(kept, frame, x, y, clip);
    return;
  }
  const int left = clip.left, right = clip.right, top = clip.top, bottom = clip.bottom;
  const int count = right - left;
  int ox = 0, oy = 0;
  picture.PatternOrigin(pattern, &ox, &oy);
  const std::vector<Picture::Run>& runs = picture.Runs();
  const std::vector<uint32_t>& run_rows = picture.RunRows();
  // Narrow sprites gain nothing from runs: a select of a few vectors.
  const bool have_runs =
      count >= kMinRunWidth && run_rows.size() == static_cast<size_t>(picture.Height()) + 1;
  const int width = kept.stride;
  const Pixel16* in = frame.origin + static_cast<size_t>(top - y) * frame.stride + (left - x);
  Pixel16* out = kept.At(left, top);
  const int stride = frame.stride;
  for (int row = top; row < bottom; ++row, in += stride, out += width) {
    if (have_runs) {
      const int image_row = oy + row - y;
      const uint32_t r0 = run_rows[image_row], r1 = run_rows[image_row + 1];
      // The runs of the whole image row, as this pattern's share of them,
      // against the pixels to draw.
      if (static_cast<int64_t>(r1 - r0) * frame.width * kPixelsPerRun <
          static_cast<int64_t>(count) * picture.Width()) {
        const int from = ox + left - x;
        CopyRuns(out, frame.origin - ox + static_cast<size_t>(row - y) * frame.stride,
                 runs.data() + r0, runs.data() + r1, from, from + count);
        continue;
      }
    }
    SelectRow(out, in, count, frame.key);
  }
}

}  // namespace

void DrawSprite(Surface& surface, const Picture& picture, int x, int y, int pattern) {
  Frame frame;
  if (!FrameOf(picture, pattern, &frame)) return;
  const Picture::Box& ink = frame.ink;  // the rest is see-through
  surface.ForEachVisible({x + ink.left, y + ink.top, x + ink.right, y + ink.bottom},
                         [&](const Rect& clip, const Surface::Kept& kept) {
                           DrawSpriteIn(kept, picture, frame, x, y, pattern, clip);
                         });
}

void DrawSurface(Surface& surface, const Surface& source, int x, int y) {
  Frame frame;
  frame.origin = source.Pixels();
  frame.stride = frame.width = source.Width();
  frame.height = source.Height();
  surface.ForEachVisible(
      {x, y, x + frame.width, y + frame.height},
      [&](const Rect& clip, const Surface::Kept& kept) { CopyIn(kept, frame, x, y, clip); });
}

void DrawSpriteRotated(Surface& surface, const Picture& picture, int x, int y, int width,
                       int height, int pattern, double cx, double cy, int angle) {
  Frame frame;
  if (!FrameOf(picture, pattern, &frame)) return;
  DrawTransformed(surface, frame, x, y, width, height, cx, cy, angle,
                  [](const SpanWalker& walker, Pixel16* out, int count, int64_t fu, int64_t fv) {
                    walker.Draw(out, 0, count, fu, fv, [](Pixel16& o, Pixel16 in) { o = in; });
                  });
}

void DrawSpriteRotatedBlend(Surface& surface, const Picture& picture, int x, int y, int width,
                            int height, int pattern, double cx, double cy, int angle, int opacity) {
  if (opacity <= 0) return;
  if (opacity >= 255) {
    DrawSpriteRotated(surface, picture, x, y, width, height, pattern, cx, cy, angle);
    return;
  }
  Frame frame;
  if (!FrameOf(picture, pattern, &frame)) return;
  DrawTransformed(
      surface, frame, x, y, width, height, cx, cy, angle,
      [opacity](const SpanWalker& walker, Pixel16* out, int count, int64_t fu, int64_t fv) {
        const Frame& f = walker.frame();
        walker.DrawRows(out, count, fu, fv, [&](Pixel16* o, const Pixel16* in, int n) {
          if (f.keyed)
            BlendSpriteRow<true>(o, in, n, opacity, f.key);
          else
            BlendSpriteRow<false>(o, in, n, opacity, f.key);
        });
      });
}

}  // namespace platform
