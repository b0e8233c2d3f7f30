// The canvas: text in the font colour, brushes, pens and pixel reads, on
// surfaces of any size.
#include "platform/canvas.h"

#include <gtest/gtest.h>

#include "platform/text_codec.h"

namespace {

using platform::Canvas;
using platform::ColorRef;
using platform::MakeColor;
using platform::Surface;

const ColorRef kInk = MakeColor(192, 199, 192);
const ColorRef kPaper = MakeColor(0, 0, 128);

struct Count {
  int ink = 0, background = 0, other = 0;
};

Count CountPixels(const Surface& s, platform::Pixel16 ink, platform::Pixel16 background,
                  platform::Rect r) {
  Count c;
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) {
      const platform::Pixel16 p = s.PixelAt(x, y);
      if (p == ink)
        ++c.ink;
      else if (p == background)
        ++c.background;
      else
        ++c.other;
    }
  }
  return c;
}

TEST(Canvas, RussianTextDrawsInTheFontColourOnAClearBrush) {
  Surface s(200, 40);
  const platform::Pixel16 back = platform::ToPixel16(kPaper);
  s.Fill(back);
  Canvas canvas(s);
  canvas.SetBrush(MakeColor(255, 0, 0), true);
  canvas.SetFont("courier new ", 8, kInk, true);
  const std::string text = platform::Cp1251("КЛАЦБОЙ");
  const int width = canvas.TextWidth(text);
  EXPECT_GT(width, 40);
  EXPECT_LT(width, 100);
  canvas.TextOut(10, 5, text);
  const Count inside = CountPixels(s, platform::ToPixel16(kInk), back, {10, 5, 10 + width, 25});
  EXPECT_GT(inside.ink, 20);
  EXPECT_GT(inside.background, 20) << "a clear brush keeps the background";
  const Count outside = CountPixels(s, platform::ToPixel16(kInk), back, {0, 0, 10, 40});
  EXPECT_EQ(outside.background, 400);
  EXPECT_EQ(canvas.GetPixel(0, 0), platform::FromPixel16(back));
}

TEST(Canvas, OpaqueBrushFillsBehindTheTextAndSizesScale) {
  Surface s(300, 120);
  s.Fill(0);
  Canvas canvas(s);
  canvas.SetBrush(kPaper, false);
  canvas.SetFont("unknown face", 8, kInk, false);
  canvas.TextOut(0, 0, "Wj");
  EXPECT_EQ(s.PixelAt(0, 0), platform::ToPixel16(kPaper));
  const int small = canvas.TextWidth("MMMM");
  canvas.SetFontSize(70);
  const int big = canvas.TextWidth("MMMM");
  EXPECT_NEAR(static_cast<double>(big) / small, 70.0 / 8.0, 1.5);
  // Liberation Mono advances 0.6 em: 4 glyphs at 8 pt (10.67 px).
  EXPECT_NEAR(small, 4 * 0.6 * 8 * 96 / 72, 3);
}

TEST(Canvas, TextIsClippedAtEverySide) {
  const platform::Pixel16 ink = platform::ToPixel16(kInk);
  const std::string text = platform::Cp1251("консоль");
  struct Case {
    int x, y;
    bool shows;
  } cases[] = {{-5, -5, true},   {-40, 2, true}, {25, 2, true},  {5, 3, true},   {5, -12, true},
               {-400, 2, false}, {31, 2, false}, {5, 10, false}, {5, -60, false}};
  for (const Case& c : cases) {
    Surface s(30, 10);
    s.Fill(0);
    Canvas canvas(s);
    canvas.SetFont("courier new ", 12, kInk, true);
    canvas.TextOut(c.x, c.y, text);
    const Count count = CountPixels(s, ink, 0, {0, 0, 30, 10});
    EXPECT_EQ(count.ink > 0, c.shows) << c.x << "," << c.y;
  }
}

TEST(Canvas, PenWidthTwoDrawsATwoPixelLine) {
  Surface s(40, 40);
  s.Fill(0);
  Canvas canvas(s);
  const ColorRef green = MakeColor(0, 128, 0);
  canvas.SetPen(green, 2);
  canvas.Line(5, 10, 35, 10);
  const platform::Pixel16 g = platform::ToPixel16(green);
  int rows_hit = 0;
  for (int y = 0; y < 40; ++y) rows_hit += s.PixelAt(20, y) == g;
  EXPECT_EQ(rows_hit, 2);
  for (int x = 5; x < 35; ++x) EXPECT_EQ(s.PixelAt(x, 10) == g || s.PixelAt(x, 9) == g, true) << x;

  s.Fill(0);
  canvas.SetPen(green, 1);
  canvas.Line(3, 3, 13, 8);  // one pixel wide, end point left out
  int drawn = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) drawn += s.PixelAt(x, y) == g;
  EXPECT_EQ(drawn, 10);
  EXPECT_EQ(s.PixelAt(3, 3), g);
  EXPECT_NE(s.PixelAt(13, 8), g);
  canvas.Line(-100, -100, 100, 100);  // clipped, no crash
  EXPECT_EQ(s.PixelAt(20, 20), g);
}

TEST(Canvas, RectangleFillsWithTheBrushAndOutlinesWithThePen) {
  Surface s(20, 20);
  s.Fill(0);
  Canvas canvas(s);
  const ColorRef box = MakeColor(40, 40, 40), pen = MakeColor(255, 255, 0);
  canvas.SetBrush(box, false);
  canvas.SetPen(pen, 0);
  canvas.Rectangle(2, 2, 8, 6);
  EXPECT_EQ(s.PixelAt(2, 2), platform::ToPixel16(box));
  EXPECT_EQ(s.PixelAt(7, 5), platform::ToPixel16(box));
  EXPECT_EQ(s.PixelAt(8, 5), 0);
  canvas.SetPen(pen, 1);
  canvas.SetBrush(box, true);
  canvas.Rectangle(10, 10, 15, 15);
  EXPECT_EQ(s.PixelAt(10, 12), platform::ToPixel16(pen));
  EXPECT_EQ(s.PixelAt(14, 14), platform::ToPixel16(pen));
  EXPECT_EQ(s.PixelAt(12, 12), 0) << "a clear brush leaves the inside";
}

}  // namespace
