// The blitter on small known sprites: clipping, transparency, patterns,
// quarter-turn rotations about two pivots, scaling and blending.
#include "platform/draw.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/blend.h"
#include "tests/platform/sprite_fixture.h"

namespace platform_test {
namespace {

using platform::Pixel16;
using platform::Surface;

constexpr Pixel16 kBackground = 0x1234;

// Paints rows at (x, y) by the book: each non-'.' pixel inside the surface.
void PaintRows(Surface* s, const std::vector<std::string>& rows, int x, int y) {
  for (size_t j = 0; j < rows.size(); ++j) {
    for (size_t i = 0; i < rows[j].size(); ++i) {
      const int px = x + static_cast<int>(i), py = y + static_cast<int>(j);
      if (rows[j][i] == '.' || px < 0 || py < 0 || px >= s->Width() || py >= s->Height()) continue;
      s->Pixels()[py * s->Width() + px] = PixelOfChar(rows[j][i]);
    }
  }
}

// Lists the differing pixels, so a failure shows where.
std::string Differences(const Surface& got, const Surface& want) {
  std::string out;
  for (int y = 0; y < got.Height(); ++y) {
    for (int x = 0; x < got.Width(); ++x) {
      if (got.PixelAt(x, y) != want.PixelAt(x, y) && out.size() < 400) {
        out += "(" + std::to_string(x) + "," + std::to_string(y) + ") ";
      }
    }
  }
  return out;
}

Surface Blank(int w = 24, int h = 20) {
  Surface s(w, h);
  s.Fill(kBackground);
  return s;
}

const std::vector<std::string> kSprite = {"ABCD", "E..F"};

TEST(DrawSprite, ClipsAtEveryEdgeAndSkipsTransparentPixels) {
  platform::Picture picture;
  FillPicture(&picture, kSprite);
  const struct {
    int x, y;
  } cases[] = {
      {5, 5},  {-2, 5}, {-3, -1}, {22, 5}, {21, 19},     {5, -1},
      {5, 19}, {-4, 5}, {24, 5},  {5, 20}, {-100, -100},
  };
  for (const auto& c : cases) {
    Surface got = Blank(), want = Blank();
    platform::DrawSprite(got, picture, c.x, c.y, 0);
    PaintRows(&want, kSprite, c.x, c.y);
    EXPECT_EQ(Differences(got, want), "") << "at " << c.x << "," << c.y;
  }
}

TEST(DrawSprite, OpaquePictureDrawsItsKeyColour) {
  platform::Picture picture;
  FillPicture(&picture, kSprite);
  picture.SetTransparent(false);
  Surface got = Blank();
  platform::DrawSprite(got, picture, 2, 2, 0);
  EXPECT_EQ(got.PixelAt(3, 3), PixelOfChar('.'));
}

TEST(DrawSprite, DrawsTheChosenPatternAndNothingOutOfRange) {
  platform::Picture picture;
  // Two 2x2 frames with a one-pixel gap, then a second row.
  FillPicture(&picture, {"AB.CD", "EF.GH", "IJ.KL", "MN.OP"});
  picture.SetPatternSize(2, 2);
  picture.SetSkip(1, 0);
  ASSERT_EQ(picture.PatternCount(), 4);
  Surface got = Blank(), want = Blank();
  platform::DrawSprite(got, picture, 1, 1, 3);
  PaintRows(&want, {"KL", "OP"}, 1, 1);
  EXPECT_EQ(Differences(got, want), "");

  for (int pattern : {-1, 4, 1000}) {
    Surface s = Blank();
    platform::DrawSprite(s, picture, 1, 1, pattern);
    platform::DrawSpriteRotated(s, picture, 8, 8, 2, 2, pattern, 0.5, 0.5, 10);
    platform::DrawSpriteRotatedBlend(s, picture, 8, 8, 2, 2, pattern, 0.5, 0.5, 10, 128);
    EXPECT_EQ(Differences(s, Blank()), "") << "pattern " << pattern;
  }
}

TEST(DrawSprite, PictureNotRestoredDrawsNothing) {
  platform::Picture picture;
  FillPicture(&picture, kSprite);
  picture.NewImage(8, 8);  // size changed, drawable copy is stale
  Surface s = Blank();
  platform::DrawSprite(s, picture, 0, 0, 0);
  platform::DrawSpriteRotated(s, picture, 4, 4, 8, 8, 0, 0.5, 0.5, 0);
  EXPECT_EQ(Differences(s, Blank()), "");
}

TEST(DrawSpriteRotated, DegenerateSizesAndFarPositionsDrawNothing) {
  platform::Picture picture;
  FillPicture(&picture, kSprite);
  Surface s = Blank();
  platform::DrawSpriteRotated(s, picture, 5, 5, 0, 4, 0, 0.5, 0.5, 0);
  platform::DrawSpriteRotated(s, picture, 5, 5, 4, -2, 0, 0.5, 0.5, 0);
  platform::DrawSpriteRotated(s, picture, 5, 5, 4, 2, 0, std::nan(""), 0.5, 0);
  platform::DrawSpriteRotated(s, picture, 2000000000, -2000000000, 4, 2, 0, 0.5, 0.5, 33);
  platform::DrawSpriteRotated(s, picture, 1000000000, 5, 4, 2, 0, 0.5, 0.5, 17);
  EXPECT_EQ(Differences(s, Blank()), "");
  // A huge sprite over the surface covers it without overflowing.
  platform::DrawSpriteRotated(s, picture, 0, 0, 2000000000, 2000000000, 0, 0, 0, 0);
  EXPECT_EQ(s.PixelAt(0, 0), PixelOfChar('A'));
  EXPECT_EQ(s.PixelAt(23, 19), PixelOfChar('A'));
}

struct Turn {
  int angle;
  double cx, cy;
  int left, top;  // where the expected rows start, relative to (10, 10)
  std::vector<std::string> rows;
};

TEST(DrawSpriteRotated, QuarterTurnsAboutCentreAndCorner) {
  platform::Picture picture;
  FillPicture(&picture, kSprite);
  const Turn turns[] = {
      {0, 0, 0, 0, 0, {"ABCD", "E..F"}},
      {64, 0, 0, -2, 0, {"EA", ".B", ".C", "FD"}},
      {128, 0, 0, -4, -2, {"F..E", "DCBA"}},
      {192, 0, 0, 0, -4, {"DF", "C.", "B.", "AE"}},
      {0, 0.5, 0.5, -2, -1, {"ABCD", "E..F"}},
      {64, 0.5, 0.5, -1, -2, {"EA", ".B", ".C", "FD"}},
      {128, 0.5, 0.5, -2, -1, {"F..E", "DCBA"}},
      {192, 0.5, 0.5, -1, -2, {"DF", "C.", "B.", "AE"}},
      {256, 0, 0, 0, 0, {"ABCD", "E..F"}},           // a full turn
      {-64, 0, 0, 0, -4, {"DF", "C.", "B.", "AE"}},  // same as 192
  };
  for (const Turn& t : turns) {
    Surface got = Blank(), want = Blank();
    platform::DrawSpriteRotated(got, picture, 10, 10, 4, 2, 0, t.cx, t.cy, t.angle);
    PaintRows(&want, t.rows, 10 + t.left, 10 + t.top);
    EXPECT_EQ(Differences(got, want), "") << "angle " << t.angle << " pivot " << t.cx;
  }
}

TEST(DrawSpriteRotated, ScalesThePatternToTheGivenSize) {
  platform::Picture picture;
  FillPicture(&picture, {"AB", "CD"});
  Surface got = Blank(), want = Blank();
  platform::DrawSpriteRotated(got, picture, 3, 3, 4, 6, 0, 0, 0, 0);
  PaintRows(&want, {"AABB", "AABB", "AABB", "CCDD", "CCDD", "CCDD"}, 3, 3);
  EXPECT_EQ(Differences(got, want), "");

  Surface half = Blank(), half_want = Blank();
  FillPicture(&picture, {"AABB", "AABB", "CCDD", "CCDD"});
  platform::DrawSpriteRotated(half, picture, 5, 5, 2, 2, 0, 0.5, 0.5, 0);
  PaintRows(&half_want, {"AB", "CD"}, 4, 4);
  EXPECT_EQ(Differences(half, half_want), "");
}

TEST(DrawSpriteRotated, UnscaledAtAngleZeroMatchesDrawSpriteAtTheEdges) {
  platform::Picture picture;
  FillPicture(&picture, kSprite);
  for (int x : {-3, -1, 0, 7, 21, 23, 24}) {
    for (int y : {-1, 0, 9, 19, 20}) {
      Surface plain = Blank(), rotated = Blank();
      platform::DrawSprite(plain, picture, x, y, 0);
      platform::DrawSpriteRotated(rotated, picture, x, y, 4, 2, 0, 0, 0, 0);
      EXPECT_EQ(Differences(rotated, plain), "") << x << "," << y;
    }
  }
}

TEST(DrawSpriteRotated, AnyAngleStaysInsideTheRotatedBoxAndClips) {
  platform::Picture picture;
  std::vector<std::string> solid(16, std::string(16, 'A'));
  FillPicture(&picture, solid);
  for (int angle = 0; angle < 256; angle += 7) {
    Surface s(64, 64);
    s.Fill(kBackground);
    platform::DrawSpriteRotated(s, picture, 32, 32, 16, 16, 0, 0.5, 0.5, angle);
    int drawn = 0;
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        if (s.PixelAt(x, y) == kBackground) continue;
        ++drawn;
        // Every drawn pixel lies within the circle around the pivot.
        const double dx = x + 0.5 - 32, dy = y + 0.5 - 32;
        EXPECT_LE(dx * dx + dy * dy, 8 * 8 * 2 + 1) << angle;
      }
    }
    EXPECT_NEAR(drawn, 256, 24) << "angle " << angle;
    // Half off the surface: no crash, and some of it shows.
    Surface corner(20, 20);
    corner.Fill(kBackground);
    platform::DrawSpriteRotated(corner, picture, 0, 0, 16, 16, 0, 0.5, 0.5, angle);
    EXPECT_NE(Differences(corner, Blank(20, 20)), "");
  }
}

TEST(DrawSpriteRotatedBlend, OpacityRules) {
  platform::Picture picture;
  platform::ColorRef red = platform::MakeColor(255, 0, 0);
  picture.SetImage(2, 1, {red, kKey});
  picture.SetTransparentColor(kKey);
  picture.Restore();
  const Pixel16 blue = platform::ToPixel16(platform::MakeColor(0, 0, 255));
  struct Case {
    int opacity;
    int red, blue;  // expected 5-bit channels of pixel (4, 4)
  } cases[] = {{0, 0, 31}, {-5, 0, 31}, {128, 16, 15}, {255, 31, 0}, {300, 31, 0}, {1, 0, 31}};
  for (const Case& c : cases) {
    Surface s(8, 8);
    s.Fill(blue);
    platform::DrawSpriteRotatedBlend(s, picture, 4, 4, 2, 1, 0, 0, 0, 0, c.opacity);
    const Pixel16 p = s.PixelAt(4, 4);
    EXPECT_EQ(p >> 11, c.red) << c.opacity;
    EXPECT_EQ(p & 31, c.blue) << c.opacity;
    EXPECT_EQ(s.PixelAt(5, 4), blue) << "transparent pixel at opacity " << c.opacity;
  }
}

TEST(Blend, MixesEveryChannelValueExactly) {
  // Against the plain formula, for every pair of 6-bit green values and a
  // spread of opacities.
  for (int a : {1, 2, 75, 127, 128, 200, 254}) {
    for (int src = 0; src < 64; ++src) {
      for (int dst = 0; dst < 64; ++dst) {
        const int want = (src * a + dst * (255 - a) + 127) / 255;
        const Pixel16 got = platform::BlendPixel16(static_cast<Pixel16>(src << 5),
                                                   static_cast<Pixel16>(dst << 5), a);
        ASSERT_EQ((got >> 5) & 63, want) << a << " " << src << " " << dst;
        const Pixel16 filled = platform::Blender(static_cast<Pixel16>(src << 5), a)
                                   .Over(static_cast<Pixel16>(dst << 5));
        ASSERT_EQ((filled >> 5) & 63, want) << a << " " << src << " " << dst;
      }
    }
  }
}

TEST(Surface, FillsClipAndBlend) {
  Surface s(10, 8);
  s.Fill(7);
  s.FillRect({-5, 6, 3, 100}, 9);
  EXPECT_EQ(s.PixelAt(0, 6), 9);
  EXPECT_EQ(s.PixelAt(2, 7), 9);
  EXPECT_EQ(s.PixelAt(3, 7), 7);
  EXPECT_EQ(s.PixelAt(0, 5), 7);
  s.FillRect({8, 0, 20, 2}, 5);
  EXPECT_EQ(s.PixelAt(9, 1), 5);
  EXPECT_EQ(s.PixelAt(7, 1), 7);

  const Pixel16 white = 0xFFFF;
  s.Fill(white);
  s.FillRectBlend({2, 2, 4, 4}, platform::MakeColor(0, 0, 0), 75);
  const Pixel16 p = s.PixelAt(2, 2);
  EXPECT_EQ(p >> 11, 22);  // 31 * 180 / 255 = 21.9
  EXPECT_EQ((p >> 5) & 63, 44);
  EXPECT_EQ(s.PixelAt(4, 4), white);
  s.FillRectBlend({0, 0, 10, 8}, platform::MakeColor(0, 0, 0), 0);
  EXPECT_EQ(s.PixelAt(0, 0), white);
  s.FillRectBlend({-3, -3, 1, 1}, platform::MakeColor(0, 0, 0), 255);
  EXPECT_EQ(s.PixelAt(0, 0), 0);
}

}  // namespace
}  // namespace platform_test
