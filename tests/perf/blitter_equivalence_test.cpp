// The fast paths of the blitter against plain per-pixel definitions: the
// run-based and vectorised sprite copies, the three-lane blend and the
// branch-free coverage blend must give exactly what the simple rules give,
// on pictures from fully see-through to fully opaque, clipped every way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/blend.h"
#include "platform/draw.h"

namespace {

using platform::Pixel16;

// The blend as a channel-by-channel rule, rounded to nearest.
Pixel16 PlainBlend(Pixel16 src, Pixel16 dst, int a) {
  const int b = 255 - a;
  const int r = platform::Div255(((src >> 11) & 31) * a + ((dst >> 11) & 31) * b + 127);
  const int g = platform::Div255(((src >> 5) & 63) * a + ((dst >> 5) & 63) * b + 127);
  const int bl = platform::Div255((src & 31) * a + (dst & 31) * b + 127);
  return static_cast<Pixel16>((r << 11) | (g << 5) | bl);
}

TEST(BlendEquivalence, ThreeLaneBlendMatchesTheChannelRule) {
  std::mt19937 rng(3);
  for (int a = 0; a <= 255; ++a)
    for (int i = 0; i < 4000; ++i) {
      const Pixel16 src = static_cast<Pixel16>(i < 4 ? (i & 1) * 0xFFFF : rng());
      const Pixel16 dst = static_cast<Pixel16>(i < 4 ? (i >> 1) * 0xFFFF : rng());
      ASSERT_EQ(platform::BlendPixel16(src, dst, a), PlainBlend(src, dst, a))
          << "src " << src << " dst " << dst << " a " << a;
    }
}

// Coverage 0 keeps the pixel, 255 writes the colour, between them blends.
TEST(BlendEquivalence, CoverageRowMatchesPixelByPixel) {
  std::mt19937 rng(4);
  for (int trial = 0; trial < 200; ++trial) {
    const int count = 1 + static_cast<int>(rng() % 70);
    const Pixel16 color = static_cast<Pixel16>(rng());
    std::vector<uint8_t> coverage(count);
    std::vector<Pixel16> row(count), expected(count);
    for (int i = 0; i < count; ++i) {
      const int pick = static_cast<int>(rng() % 4);
      coverage[i] = static_cast<uint8_t>(pick == 0 ? 0 : pick == 1 ? 255 : rng() % 256);
      row[i] = static_cast<Pixel16>(rng());
      expected[i] = coverage[i] == 0     ? row[i]
                    : coverage[i] == 255 ? color
                                         : PlainBlend(color, row[i], coverage[i]);
    }
    platform::BlendRow(row.data(), coverage.data(), count, color);
    ASSERT_EQ(row, expected) << "trial " << trial;
  }
}

// A sprite row over a row at one opacity, keyed or not: pixel by pixel the
// channel rule, the key leaving the row alone.
TEST(BlendEquivalence, SpriteRowMatchesPixelByPixel) {
  std::mt19937 rng(7);
  const Pixel16 key = 0xF81F;
  for (int a = 1; a <= 254; ++a)
    for (bool keyed : {false, true}) {
      const int count = 1 + static_cast<int>(rng() % 300);
      std::vector<Pixel16> sprite(count), row(count), expected(count);
      for (int i = 0; i < count; ++i) {
        const int pick = static_cast<int>(rng() % 5);
        sprite[i] = pick == 0 ? key : pick == 1 ? 0xFFFF : static_cast<Pixel16>(rng());
        row[i] = pick == 2 ? 0 : static_cast<Pixel16>(rng());
        expected[i] = keyed && sprite[i] == key ? row[i] : PlainBlend(sprite[i], row[i], a);
      }
      if (keyed)
        platform::BlendSpriteRow<true>(row.data(), sprite.data(), count, a, key);
      else
        platform::BlendSpriteRow<false>(row.data(), sprite.data(), count, a, key);
      ASSERT_EQ(row, expected) << "opacity " << a << (keyed ? " keyed" : "");
    }
}

// A picture of random pixels of which about `see_through` percent take
// the key colour, cut into 3x2 patterns with gaps.
platform::Picture RandomPicture(std::mt19937& rng, int pw, int ph, int see_through, bool keyed) {
  const int skip = static_cast<int>(rng() % 3);
  const int w = 3 * pw + 2 * skip, h = 2 * ph + skip;
  const platform::ColorRef key = platform::MakeColor(0, 0, 0);
  std::vector<platform::ColorRef> pixels(static_cast<size_t>(w) * h);
  bool clear = false;
  for (auto& p : pixels) {
    // Runs of equal kind, as drawn pictures have.
    if (rng() % 7 == 0) clear = static_cast<int>(rng() % 100) < see_through;
    p = clear ? key : platform::MakeColor(1 + rng() % 255, rng() % 256, rng() % 256);
  }
  platform::Picture picture("random");
  picture.SetImage(w, h, pixels);
  picture.SetPatternSize(pw, ph);
  picture.SetSkip(skip, skip);
  picture.SetTransparent(keyed);
  picture.SetTransparentColor(key);
  picture.Restore();
  return picture;
}

// DrawSprite by its definition: every pixel of the pattern that is on the
// surface and not see-through.
void PlainDrawSprite(platform::Surface& s, const platform::Picture& p, int x, int y, int pattern) {
  int ox = 0, oy = 0;
  if (!p.PatternOrigin(pattern, &ox, &oy)) return;
  const Pixel16 key = platform::ToPixel16(p.TransparentColor());
  for (int j = 0; j < p.PatternHeight() && oy + j < p.Height(); ++j)
    for (int i = 0; i < p.PatternWidth() && ox + i < p.Width(); ++i) {
      const int sx = x + i, sy = y + j;
      if (sx < 0 || sy < 0 || sx >= s.Width() || sy >= s.Height()) continue;
      const Pixel16 v = p.Drawable()[static_cast<size_t>(oy + j) * p.Width() + ox + i];
      if (!p.Transparent() || v != key) s.Pixels()[sy * s.Width() + sx] = v;
    }
}

TEST(SpriteEquivalence, EveryPathDrawsWhatThePlainRuleDraws) {
  std::mt19937 rng(5);
  for (int see_through : {0, 3, 40, 90, 100}) {
    for (int trial = 0; trial < 40; ++trial) {
      const int pw = 1 + static_cast<int>(rng() % (trial % 4 == 0 ? 400 : 60));
      const int ph = 1 + static_cast<int>(rng() % 50);
      const platform::Picture picture = RandomPicture(rng, pw, ph, see_through, trial % 5 != 0);
      platform::Surface fast(200, 120), plain(200, 120);
      for (int i = 0; i < 200 * 120; ++i)
        fast.Pixels()[i] = plain.Pixels()[i] = static_cast<Pixel16>(i * 31);
      for (int k = 0; k < 8; ++k) {
        const int x = static_cast<int>(rng() % (200 + pw)) - pw + 1;
        const int y = static_cast<int>(rng() % (120 + ph)) - ph + 1;
        const int pattern = static_cast<int>(rng() % 7) - 1;  // -1 and 6 draw nothing
        platform::DrawSprite(fast, picture, x, y, pattern);
        PlainDrawSprite(plain, picture, x, y, pattern);
      }
      ASSERT_TRUE(std::equal(fast.Pixels(), fast.Pixels() + 200 * 120, plain.Pixels()))
          << "see-through " << see_through << "% trial " << trial << " pattern " << pw << "x" << ph;
    }
  }
}

// The turned drawers by their definition, without the span trimming or
// the ink boxes: every destination pixel of the clamped box, its source
// position stepped in 16.16 from the row's start at the box's left edge,
// drawn when it falls inside the pattern on a pixel that is not the key.
// The floating-point terms are the drawer's own, in the same order.
void PlainDrawRotated(platform::Surface& s, const platform::Picture& p, int x, int y, int width,
                      int height, int pattern, double cx, double cy, int angle, int opacity) {
  int ox = 0, oy = 0;
  if (!p.PatternOrigin(pattern, &ox, &oy) || width <= 0 || height <= 0 || opacity <= 0) return;
  const int fw = std::min(p.PatternWidth(), p.Width() - ox);
  const int fh = std::min(p.PatternHeight(), p.Height() - oy);
  const int a = ((angle % 256) + 256) % 256;
  double c = std::cos(a * (2.0 * M_PI / 256.0)), sn = std::sin(a * (2.0 * M_PI / 256.0));
  if (a % 64 == 0) {
    const double exact[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    c = exact[a / 64][0];
    sn = exact[a / 64][1];
  }
  const double px = cx * width, py = cy * height;
  double min_x = 1e300, max_x = -1e300, min_y = 1e300, max_y = -1e300;
  for (double u : {-px, width - px})
    for (double v : {-py, height - py}) {
      min_x = std::min(min_x, c * u - sn * v);
      max_x = std::max(max_x, c * u - sn * v);
      min_y = std::min(min_y, sn * u + c * v);
      max_y = std::max(max_y, sn * u + c * v);
    }
  const auto clamp = [](double v, int limit) {
    return static_cast<int>(std::min<double>(std::max(v, 0.0), limit));
  };
  const int x0 = clamp(std::floor(x + min_x), s.Width()),
            x1 = clamp(std::ceil(x + max_x), s.Width());
  const int y0 = clamp(std::floor(y + min_y), s.Height());
  const int y1 = clamp(std::ceil(y + max_y), s.Height());
  const double kx = static_cast<double>(fw) / width, ky = static_cast<double>(fh) / height;
  const int64_t step_u = std::llround(c * kx * 65536.0), step_v = std::llround(-sn * ky * 65536.0);
  const Pixel16 key = platform::ToPixel16(p.TransparentColor());
  const bool keyed = p.Transparent();
  const double dx = x0 + 0.5 - x;
  for (int row = y0; row < y1; ++row) {
    const double dy = row + 0.5 - y;
    const int64_t fu0 = static_cast<int64_t>(std::floor((px + c * dx + sn * dy) * kx * 65536.0));
    const int64_t fv0 = static_cast<int64_t>(std::floor((py - sn * dx + c * dy) * ky * 65536.0));
    for (int col = x0; col < x1; ++col) {
      const int64_t fu = fu0 + step_u * (col - x0), fv = fv0 + step_v * (col - x0);
      if (fu < 0 || fv < 0 || fu >= int64_t{fw} << 16 || fv >= int64_t{fh} << 16) continue;
      const Pixel16 v =
          p.Drawable()[static_cast<size_t>(oy + (fv >> 16)) * p.Width() + ox + (fu >> 16)];
      if (keyed && v == key) continue;
      Pixel16& out = s.Pixels()[row * s.Width() + col];
      out = opacity >= 255 ? v : PlainBlend(v, out, opacity);
    }
  }
}

// Patterns with see-through margins (so the ink box is smaller than the
// pattern), turned, scaled, off-centre and cut by the surface's edges.
TEST(SpriteEquivalence, TurnedSpritesDrawWhatThePlainRuleDraws) {
  std::mt19937 rng(8);
  for (int trial = 0; trial < 120; ++trial) {
    const int pw = 1 + static_cast<int>(rng() % 40), ph = 1 + static_cast<int>(rng() % 40);
    platform::Picture picture = RandomPicture(rng, pw, ph, trial % 3 == 0 ? 0 : 30, trial % 7 != 0);
    // Margins of key colour round every pattern.
    const int left = static_cast<int>(rng() % (pw / 2 + 1)),
              top = static_cast<int>(rng() % (ph / 2 + 1));
    const int right = static_cast<int>(rng() % (pw / 2 + 1)),
              bottom = static_cast<int>(rng() % (ph / 2 + 1));
    const int step_x = pw + picture.SkipWidth(), step_y = ph + picture.SkipHeight();
    for (int y = 0; y < picture.Height(); ++y)
      for (int x = 0; x < picture.Width(); ++x) {
        const int i = x % step_x, j = y % step_y;
        if (i < left || i >= pw - right || j < top || j >= ph - bottom)
          picture.SetPixel(x, y, picture.TransparentColor());
      }
    picture.Restore();
    platform::Surface fast(120, 90), plain(120, 90);
    for (int i = 0; i < 120 * 90; ++i)
      fast.Pixels()[i] = plain.Pixels()[i] = static_cast<Pixel16>(i * 77);
    for (int k = 0; k < 6; ++k) {
      const int x = static_cast<int>(rng() % 160) - 20, y = static_cast<int>(rng() % 130) - 20;
      const int width = 1 + static_cast<int>(rng() % 60), height = 1 + static_cast<int>(rng() % 60);
      const double cx = (rng() % 11) / 10.0, cy = (rng() % 11) / 10.0;
      const int angle = static_cast<int>(rng() % 600) - 300;
      const int pattern = static_cast<int>(rng() % 6);
      const int opacity = k % 2 == 0 ? 255 : static_cast<int>(rng() % 254) + 1;
      if (opacity >= 255)
        platform::DrawSpriteRotated(fast, picture, x, y, width, height, pattern, cx, cy, angle);
      else
        platform::DrawSpriteRotatedBlend(fast, picture, x, y, width, height, pattern, cx, cy, angle,
                                         opacity);
      PlainDrawRotated(plain, picture, x, y, width, height, pattern, cx, cy, angle, opacity);
      int wrong = 0;
      for (int i = 0; i < 120 * 90; ++i) wrong += fast.Pixels()[i] != plain.Pixels()[i];
      ASSERT_EQ(wrong, 0) << "trial " << trial << " draw " << k << ": " << pw << "x" << ph
                          << " margins " << left << "," << top << "," << right << "," << bottom
                          << " at " << x << "," << y << " size " << width << "x" << height
                          << " pivot " << cx << "," << cy << " angle " << angle << " opacity "
                          << opacity;
    }
  }
}

// A key change after Restore takes effect at once, as the mask does.
TEST(SpriteEquivalence, KeyChangesReachTheRuns) {
  std::mt19937 rng(6);
  platform::Picture picture = RandomPicture(rng, 300, 20, 50, true);
  picture.SetTransparentColor(picture.GetPixel(7, 3));
  platform::Surface fast(320, 40), plain(320, 40);
  platform::DrawSprite(fast, picture, 0, 0, 0);
  PlainDrawSprite(plain, picture, 0, 0, 0);
  EXPECT_TRUE(std::equal(fast.Pixels(), fast.Pixels() + 320 * 40, plain.Pixels()));
  picture.SetTransparent(false);
  platform::DrawSprite(fast, picture, 5, 5, 1);
  PlainDrawSprite(plain, picture, 5, 5, 1);
  EXPECT_TRUE(std::equal(fast.Pixels(), fast.Pixels() + 320 * 40, plain.Pixels()));
}

}  // namespace
