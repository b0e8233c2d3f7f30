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
  return frame->width > 0 && frame->height > 0;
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

 private:
  const Frame& frame_;
  int64_t step_u_, step_v_;
  bool narrow_ = false;
};

// The t of a0 + d*t inside [0, limit), narrowing [*t0, *t1]; `inverse` is
// 1/d, worked out once a sprite (a row pays two multiplications, not two
// divisions).  The caller trims the span exactly afterwards, so the last
// bit of the quotient does not matter.
struct AxisSpan {
  double d, inverse, limit;
  bool flat;  // d is 0: the whole row is inside or outside

  AxisSpan(double d, double limit) : d(d), inverse(0), limit(limit), flat(std::fabs(d) < 1e-12) {
    if (!flat) inverse = 1 / d;
  }

  void Narrow(double a0, double* t0, double* t1) const {
    if (flat) {
      if (a0 < 0 || a0 >= limit) *t1 = *t0 - 1;  // empty
      return;
    }
    double ta = -a0 * inverse, tb = (limit - a0) * inverse;
    if (ta > tb) std::swap(ta, tb);
    *t0 = std::max(*t0, ta);
    *t1 = std::min(*t1, tb);
  }
};

constexpr double kFixed = 65536.0;

// Maps every destination pixel of the rotated, scaled frame back to its
// source pixel and hands the visible ones to put(destination, source).
template <class Put>
void DrawTransformed(Surface& surface, const Frame& frame, int x, int y, int width, int height,
                     double cx, double cy, int angle, Put put) {
  if (width <= 0 || height <= 0 || !std::isfinite(cx) || !std::isfinite(cy)) return;
  double c, s;
  TurnOf(angle, &c, &s);
  const double px = cx * width, py = cy * height;

  // Bounding box of the rotated rectangle around (x, y).
  double min_x = 1e300, max_x = -1e300, min_y = 1e300, max_y = -1e300;
  for (double u : {-px, width - px}) {
    for (double v : {-py, height - py}) {
      const double rx = c * u - s * v, ry = s * u + c * v;
      min_x = std::min(min_x, rx);
      max_x = std::max(max_x, rx);
      min_y = std::min(min_y, ry);
      max_y = std::max(max_y, ry);
    }
  }
  // Clamped in floating point first, so far-off boxes never overflow int.
  const auto clamp = [](double v, int limit) {
    return static_cast<int>(std::min<double>(std::max(v, 0.0), limit));
  };
  const int x0 = clamp(std::floor(x + min_x), surface.Width());
  const int x1 = clamp(std::ceil(x + max_x), surface.Width());
  const int y0 = clamp(std::floor(y + min_y), surface.Height());
  const int y1 = clamp(std::ceil(y + max_y), surface.Height());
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
  const uint64_t limit_u = static_cast<uint64_t>(frame.width) << 16;
  const uint64_t limit_v = static_cast<uint64_t>(frame.height) << 16;
  const AxisSpan along_u(su_per_x, frame.width), along_v(sv_per_x, frame.height);
  const SpanWalker walker(frame, step_u, step_v);
  Pixel16* pixels = surface.Pixels();
  const int stride = surface.Width();
  const double dx = x0 + 0.5 - x;

  surface.ForEachVisible({x0, y0, x1, y1}, [&](const Rect& clip) {
    for (int row = clip.top; row < clip.bottom; ++row) {
      const double dy = row + 0.5 - y;
      const double su = (px + c * dx + s * dy) * kx;
      const double sv = (py - s * dx + c * dy) * ky;
      double t0 = 0, t1 = x1 - x0;
      along_u.Narrow(su, &t0, &t1);
      along_v.Narrow(sv, &t0, &t1);
      if (t0 > t1) continue;
      // One pixel of slack each side, then trimmed exactly in fixed point:
      // along a row the inside positions form one run.
      int first = std::max(clip.left - x0, static_cast<int>(FloorToInt(t0)) - 1);
      int last = std::min(clip.right - x0, static_cast<int>(CeilToInt(t1)) + 1);  // exclusive
      if (first >= last) continue;
      const int64_t fu0 = FloorToInt(su * kFixed);
      const int64_t fv0 = FloorToInt(sv * kFixed);
      const auto inside = [&](int i) {
        return static_cast<uint64_t>(fu0 + step_u * i) < limit_u &&
               static_cast<uint64_t>(fv0 + step_v * i) < limit_v;
      };
      while (first < last && !inside(first)) ++first;
      while (last > first && !inside(last - 1)) --last;
      Pixel16* out = pixels + static_cast<size_t>(row) * stride + x0;
      walker.Draw(out, first, last, fu0 + step_u * first, fv0 + step_v * first, put);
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

// DrawSprite within one visible piece of the surface.
void DrawSpriteIn(Surface& surface, const Picture& picture, const Frame& frame, int x, int y,
                  int pattern, const Rect& clip) {
  const int left = clip.left, right = clip.right, top = clip.top, bottom = clip.bottom;
  const int count = right - left;
  int ox = 0, oy = 0;
  picture.PatternOrigin(pattern, &ox, &oy);
  const std::vector<Picture::Run>& runs = picture.Runs();
  const std::vector<uint32_t>& run_rows = picture.RunRows();
  // Narrow sprites gain nothing from runs: a select of a few vectors.
  const bool have_runs = frame.keyed && count >= kMinRunWidth &&
                         run_rows.size() == static_cast<size_t>(picture.Height()) + 1;
  const int width = surface.Width();
  const Pixel16* in = frame.origin + static_cast<size_t>(top - y) * frame.stride + (left - x);
  Pixel16* out = surface.Pixels() + static_cast<size_t>(top) * width + left;
  const int stride = frame.stride;
  if (!frame.keyed) {
    const size_t bytes = static_cast<size_t>(count) * sizeof(Pixel16);
    for (int row = top; row < bottom; ++row, in += stride, out += width)
      std::memcpy(out, in, bytes);
    return;
  }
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
  surface.ForEachVisible({x, y, x + frame.width, y + frame.height}, [&](const Rect& clip) {
    DrawSpriteIn(surface, picture, frame, x, y, pattern, clip);
  });
}

void DrawSpriteRotated(Surface& surface, const Picture& picture, int x, int y, int width,
                       int height, int pattern, double cx, double cy, int angle) {
  Frame frame;
  if (!FrameOf(picture, pattern, &frame)) return;
  DrawTransformed(surface, frame, x, y, width, height, cx, cy, angle,
                  [](Pixel16& out, Pixel16 in) { out = in; });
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
  DrawTransformed(surface, frame, x, y, width, height, cx, cy, angle,
                  [opacity](Pixel16& out, Pixel16 in) { out = BlendPixel16(in, out, opacity); });
}

}  // namespace platform
