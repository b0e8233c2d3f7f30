#include "app/notices.h"

#include "app/screens.h"
#include "game/gameform.h"

namespace app {
namespace {

constexpr int kTextSize = 9;
constexpr int kBandTop = 438, kBandBottom = 456;  // above the full-screen clock
constexpr int kBandOpacity = 150;
constexpr platform::ColorRef kTextColor = platform::MakeColor(240, 230, 140);

}  // namespace

void DrawNotice(TGameform& g) {
  app::NoticeState& n = ScreensOf(g).notice;
  if (n.frames_left <= 0) return;
  --n.frames_left;
  platform::Canvas& c = g.canvas;
  // The HUD may have left another font; the notice keeps its own look.
  const platform::ColorRef old_color = c.FontColor();
  c.SetFont("courier new ", kTextSize, kTextColor, true);
  c.SetBrush(0, /*clear=*/true);
  const int width = c.TextWidth(n.text);
  const int left = (g.surface.Width() - width) / 2;
  g.surface.FillRectBlend({left - 6, kBandTop, left + width + 6, kBandBottom},
                          platform::MakeColor(0, 0, 0), kBandOpacity);
  c.TextOut(left, kBandTop + 2, n.text);
  c.SetFontColor(old_color);
}

}  // namespace app
