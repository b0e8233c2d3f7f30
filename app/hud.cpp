// The HUD blocks of the two players, the texts shown only in full screen,
// where the window caption cannot be seen, and the match clock for those
// who want it anyway.
#include <algorithm>
#include <string>

#include "app/match_screen.h"
#include "app/screens.h"
#include "game/frame_rate.h"
#include "game/gameform.h"
#include "platform/text_codec.h"

namespace app {
namespace {

constexpr platform::ColorRef kRed = platform::MakeColor(255, 0, 0);
constexpr int kLowHealth = 25;
constexpr int kLineHeight = 10;
constexpr int kBackingOpacity = 150;
constexpr int kNameTop = 3;
constexpr int kHudMargin = 3;
constexpr int kScreenWidth = 640;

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

// Life, armour, frags and ammunition, ten pixels apart.  The right column
// keeps its place while its lines fit; a longer line ("armor: 200",
// "life: none") moves the whole column in just enough to end kHudMargin
// pixels from the screen's edge, as the left column starts.
void DrawPlayerBlock(TGameform& g, int n, int x, bool right_column) {
  const world::Tplayer* p = g.world.Player(n);
  if (!p) return;
  platform::Canvas& c = g.canvas;
  const platform::ColorRef normal = g.settings.gameinfocolor;
  const int shown = world::ShownPose(g, *p).weapon;
  const int weapon = shown < 10 ? shown : 0;
  const std::string lines[] = {
      p->Alive != 1 ? "life: none" : "life: " + std::to_string(p->Health),
      "armor: " + std::to_string(p->Armor),
      "frags: " + std::to_string(g.world.Frags(n)),
      "ammo: " + std::to_string(p->Ammo[weapon]),
  };
  if (right_column) {
    int widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, c.TextWidth(line));
    x = std::min(x, kScreenWidth - kHudMargin - widest);
  }
  c.SetFontColor(p->Alive != 1 || p->Health <= kLowHealth ? kRed : normal);
  for (int i = 0; i < 4; ++i) {
    HudLine(g, x, 3 + kLineHeight * i, lines[i]);
    c.SetFontColor(normal);
  }
}

}  // namespace

void DrawHud(TGameform& g) {
  if (g.settings.gameinfo != 1) return;
  g.canvas.SetFont("courier new ", 7, g.settings.gameinfocolor, false);
  g.canvas.SetBrush(platform::MakeColor(255, 255, 255), /*clear=*/true);
  // The bot's numbers are hidden in live play, shown in a replay.
  if (g.settings.p1bot == 0 || g.Replaying) DrawPlayerBlock(g, 1, kHudMargin, false);
  DrawPlayerBlock(g, 2, 590, true);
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

std::string MatchClockText(uint64_t match_frames) {
  static const std::string time = platform::Cp1251("время: ");
  const uint64_t seconds = (match_frames % game::kFramesPerMinute) / game::kFramesPerSecond;
  return time + std::to_string(match_frames / game::kFramesPerMinute) +
         (seconds < 10 ? ": 0" : ": ") + std::to_string(seconds);
}

// Top centre, in the HUD's font: the HUD blocks keep the corners, the
// bottom row belongs to the full-screen texts and the notices, and the
// shared view's names sit over the middles of the halves.
void DrawMatchClock(TGameform& g) {
  if (g.settings.matchclock != 1) return;
  g.canvas.SetFont("courier new ", 7, g.settings.gameinfocolor, false);
  g.canvas.SetBrush(platform::MakeColor(255, 255, 255), /*clear=*/true);
  const std::string text = MatchClockText(g.MatchFrames);
  HudLine(g, (kScreenWidth - g.canvas.TextWidth(text)) / 2, kNameTop, text);
}

}  // namespace app
