// The main menu picture (picture 9): the six row texts, 30 pixels apart, and
// the game's title under them.  The texts are set with the game's own canvas
// (SDL_ttf), read back as coverage and then coloured here, on black, so
// their anti-aliased edges survive.
#include "tools/gen/menu_art.h"

#include <algorithm>
#include <string>

#include "platform/canvas.h"
#include "platform/surface.h"
#include "platform/text_codec.h"

namespace gen {
namespace {

constexpr int kWidth = 240, kHeight = 280;
constexpr int kRowPitch = 30;
constexpr int kTextLeft = 66;   // right of the marker at x 41..61
constexpr int kRowCentre = 13;  // the marker's middle, from the row top

// Coverage 0..1 of a text set in white on black, cropped to its ink;
// `top` is where the crop starts below the point the text was set at, so
// texts of one size share a baseline when set at the same y.
struct TextMask {
  int width = 0, height = 0, top = 0;
  std::vector<float> coverage;
  float At(int x, int y) const { return coverage[y * width + x]; }
};

TextMask SetText(const std::string& utf8, int size) {
  platform::Surface surface(440, 120);
  surface.Fill(0);
  platform::Canvas canvas(surface);
  canvas.SetBrush(0, true);
  canvas.SetFont("courier new ", size, platform::MakeColor(255, 255, 255), true);
  canvas.TextOut(4, 4, platform::Cp1251(utf8.c_str()));
  canvas.Release();
  int x0 = surface.Width(), y0 = surface.Height(), x1 = -1, y1 = -1;
  std::vector<float> cov(surface.Width() * surface.Height());
  for (int y = 0; y < surface.Height(); ++y)
    for (int x = 0; x < surface.Width(); ++x) {
      platform::ColorRef c = platform::FromPixel16(surface.PixelAt(x, y));
      float v = (platform::RedOf(c) + platform::GreenOf(c) + platform::BlueOf(c)) / (3 * 255.0f);
      cov[y * surface.Width() + x] = v;
      if (v > 0.02f)
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
  TextMask m;
  if (x1 < 0) return m;  // the canvas drew nothing
  m.width = x1 - x0 + 1;
  m.height = y1 - y0 + 1;
  m.top = y0 - 4;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) m.coverage.push_back(cov[y * surface.Width() + x]);
  return m;
}

// Paints a mask at (x, y) with a vertical gradient and a drop shadow.
void PaintText(Raster& r, const TextMask& m, int x, int y, Rgba top, Rgba bottom, Rgba shadow,
               int shadow_offset) {
  for (int pass = 0; pass < 2; ++pass)
    for (int j = 0; j < m.height; ++j)
      for (int i = 0; i < m.width; ++i) {
        float c = m.At(i, j);
        if (c <= 0) continue;
        if (pass == 0) {
          if (shadow_offset > 0) r.Over(x + i + shadow_offset, y + j + shadow_offset, shadow, c);
        } else {
          r.Over(x + i, y + j, Mix(top, bottom, j / std::max(1.0f, m.height - 1.0f)), c);
        }
      }
}

void Title(Raster& r) {
  // A thin red bar separates the rows from the title.
  r.Place(0, 0);
  r.Fill(Box(kWidth / 2.0f, 190, 100, 1.2f), Linear(20, 0, Rgb(60, 0, 0), 220, 0, Rgb(60, 0, 0)));
  r.Fill(Box(kWidth / 2.0f, 190, 70, 1.0f), Rgb(200, 30, 20), 0.8f);
  TextMask title = SetText("КЛАЦБОЙ", 30);
  if (title.width == 0) return;
  int x = (kWidth - title.width) / 2, y = 206;
  // A dark rim first (the text smeared one pixel around), then the face.
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      PaintText(r, title, x + dx, y + dy, Rgb(70, 0, 0), Rgb(70, 0, 0), Rgb(0, 0, 0), 0);
  PaintText(r, title, x, y, Rgb(255, 214, 110), Rgb(200, 30, 16), Rgb(40, 0, 0), 3);
}

}  // namespace

Raster MenuPicture() {
  static const char* const kRows[6] = {"новая игра", "сетевая игра", "реплэй",
                                       "опции",      "создатели",    "выход"};
  Raster r(kWidth, kHeight);
  r.Clear(Rgb(0, 0, 0));
  // Rows sit on one baseline each: the middle of the small letters goes on
  // the marker's middle.
  TextMask small = SetText("аоне", 16);
  int middle = small.top + small.height / 2;
  for (int row = 0; row < 6; ++row) {
    TextMask m = SetText(kRows[row], 16);
    if (m.width == 0) continue;
    int y = row * kRowPitch + kRowCentre - middle + m.top;
    PaintText(r, m, kTextLeft, y, Rgb(255, 255, 255), Rgb(178, 184, 200), Rgb(130, 0, 0), 1);
  }
  Title(r);
  return r;
}

}  // namespace gen
