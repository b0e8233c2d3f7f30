// The HUD blocks of the two players and the texts shown only in full
// screen, where the window caption cannot be seen.
#include <string>

#include "game/gameform.h"
#include "app/match_screen.h"

namespace app {
namespace {

constexpr platform::ColorRef kRed = platform::MakeColor(255, 0, 0);
constexpr int kLowHealth = 25;

// Life, armour, frags and ammunition, ten pixels apart.
void DrawPlayerBlock(TGameform& g, int n, int x) {
  const world::Tplayer* p = g.world.Player(n);
  if (!p) return;
  platform::Canvas& c = g.canvas;
  const platform::ColorRef normal = g.settings.gameinfocolor;
  if (p->Alive != 1) {
    c.SetFontColor(kRed);
    c.TextOut(x, 3, "life: none");
  } else {
    c.SetFontColor(p->Health <= kLowHealth ? kRed : normal);
    c.TextOut(x, 3, "life: " + std::to_string(p->Health));
  }
  c.SetFontColor(normal);
  c.TextOut(x, 13, "armor: " + std::to_string(p->Armor));
  c.TextOut(x, 23, "frags: " + std::to_string(g.world.Frags(n)));
  const int weapon = p->CurrentWeapon < 10 ? p->CurrentWeapon : 0;
  c.TextOut(x, 33, "ammo: " + std::to_string(p->Ammo[weapon]));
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

void DrawFullScreenTexts(TGameform& g) {
  if (g.menu.FullScreen != 1) return;
  if (g.settings.showfps == 1) g.canvas.TextOut(0, 460, std::to_string(g.FrameRate));
  g.canvas.TextOut(
      290, 460,
      std::to_string(g.MatchFrames / 2400) + ": " + std::to_string((g.MatchFrames % 2400) / 40));
}

}  // namespace app
