// The HUD blocks of the two players and the texts shown only in full
// screen, where the window caption cannot be seen.
#include <string>

#include "app/match_screen.h"
#include "app/screens.h"
#include "game/frame_rate.h"
#include "game/gameform.h"

namespace app {
namespace {

constexpr platform::ColorRef kRed = platform::MakeColor(255, 0, 0);
constexpr int kLowHealth = 25;
constexpr int kLineHeight = 10;
constexpr int kBackingOpacity = 150;
constexpr int kNameTop = 3;

// Behind dark text a light backing, behind light text a dark one: either
// way the line reads over bricks, grass and the sky.
platform::ColorRef BackingFor(platform::ColorRef text) {
  const int light =
      platform::RedOf(text) * 3 + platform::GreenOf(text) * 6 + platform::BlueOf(text);
  return light < 1280 ? platform::MakeColor(255, 255, 255) : platform::MakeColor(0, 0, 0);
}

void HudLine(TGameform& g, int x, int y, const std::string& text) {
  platform::Canvas& c = g.canvas;
  if (g.settings.hudshadow == 1) {
    g.surface.FillRectBlend({x - 2, y, x + c.TextWidth(text) + 2, y + kLineHeight},
                            BackingFor(c.FontColor()), kBackingOpacity);
  }
  c.TextOut(x, y, text);
}

// Life, armour, frags and ammunition, ten pixels apart.
void DrawPlayerBlock(TGameform& g, int n, int x) {
  const world::Tplayer* p = g.world.Player(n);
  if (!p) return;
  platform::Canvas& c = g.canvas;
  const platform::ColorRef normal = g.settings.gameinfocolor;
  if (p->Alive != 1) {
    c.SetFontColor(kRed);
    HudLine(g, x, 3, "life: none");
  } else {
    c.SetFontColor(p->Health <= kLowHealth ? kRed : normal);
    HudLine(g, x, 3, "life: " + std::to_string(p->Health));
  }
  c.SetFontColor(normal);
  HudLine(g, x, 13, "armor: " + std::to_string(p->Armor));
  HudLine(g, x, 23, "frags: " + std::to_string(g.world.Frags(n)));
  const int shown = world::ShownPose(g, *p).weapon;
  const int weapon = shown < 10 ? shown : 0;
  HudLine(g, x, 33, "ammo: " + std::to_string(p->Ammo[weapon]));
}

}  // namespace

void DrawHud(TGameform& g) {
  if (g.settings.gameinfo != 1) return;
  g.canvas.SetFont("courier new ", 7, g.settings.gameinfocolor, false);
  g.canvas.SetBrush(platform::MakeColor(255, 255, 255), /*clear=*/true);
  // The bot's numbers are hidden in live play, shown in a replay.
  if (g.settings.p1bot == 0 || g.Replaying) DrawPlayerBlock(g, 1, 3);
  DrawPlayerBlock(g, 2, 590);
}

void DrawSplitNames(TGameform& g) {
  if (g.settings.cameratype != game::kSharedViewCamera || ScreensOf(g).shared_view.views.count != 2)
    return;
  g.canvas.SetFont("courier new ", 7, g.settings.gameinfocolor, false);
  g.canvas.SetBrush(platform::MakeColor(255, 255, 255), /*clear=*/true);
  const std::string* names[] = {&g.settings.p1name, &g.settings.p2name};
  for (int i = 0; i < 2; ++i) {
    const platform::Rect& half = ScreensOf(g).shared_view.views.views[i].screen;
    const int width = g.canvas.TextWidth(*names[i]);
    HudLine(g, (half.left + half.right - width) / 2, kNameTop, *names[i]);
  }
  g.canvas.Release();
}

void DrawFullScreenTexts(TGameform& g) {
  if (g.menu.FullScreen != 1) return;
  if (g.settings.showfps == 1) g.canvas.TextOut(0, 460, std::to_string(g.FrameRate));
  g.canvas.TextOut(
      290, 460,
      std::to_string(g.MatchFrames / game::kFramesPerMinute) + ": " +
          std::to_string((g.MatchFrames % game::kFramesPerMinute) / game::kFramesPerSecond));
}

}  // namespace app
