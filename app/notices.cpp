#include "app/notices.h"

#include "app/screens.h"
#include "game/gameform.h"

namespace app {
namespace {

constexpr int kTextSize = 9;
constexpr int kBandTop = 438, kBandHeight = 18;  // above the full-screen clock
// The main menu's version and README lines take the bottom rows; its
// notices go between them and the menu picture.
constexpr int kMainMenuBandTop = 405;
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
  const int top = g.GameState == game::gsMainMenu ? kMainMenuBandTop : kBandTop;
  g.surface.FillRectBlend({left - 6, top, left + width + 6, top + kBandHeight},
                          platform::MakeColor(0, 0, 0), kBandOpacity);
  c.TextOut(left, top + 2, n.text);
  c.SetFontColor(old_color);
}

}  // namespace app
