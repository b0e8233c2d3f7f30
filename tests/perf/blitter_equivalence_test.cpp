// The fast paths of the blitter against plain per-pixel definitions: the
// run-based and vectorised sprite copies, the three-lane blend and the
// branch-free coverage blend must give exactly what the simple rules give,
// on pictures from fully see-through to fully opaque, clipped every way.
#include <gtest/gtest.h>

#include <algorithm>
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
