// The statistics screen: the last match's map under a dimmed box with the
// names, frags and deaths.
#include "app/menu_common.h"
#include "app/shared_view.h"
#include "game/gameform.h"
#include "platform/text_codec.h"

namespace app::menu {

namespace {

constexpr platform::Rect kBox = {170, 135, 469, 344};
constexpr int kBoxOpacity = 75;
constexpr int kColumn1 = 250, kColumn2 = 370;

}  // namespace

void DrawStatistics(TGameform& g) {
  if (g.world.map) {
    DrawMapBackdrop(g);
  } else {
    g.surface.Fill(0);  // no match has loaded a map yet
  }
  g.canvas.Release();
  g.surface.FillRectBlend(kBox, platform::MakeColor(0, 0, 0), kBoxOpacity);
  g.canvas.Release();

  // A replay shows the names it was recorded with.
  const bool replay = g.Replaying != 0;
  const std::string& name1 = replay ? g.demo.header.p1name : g.settings.p1name;
  const std::string& name2 = replay ? g.demo.header.p2name : g.settings.p2name;
  UseStyle(g, kValueColor);
  Text(g, kColumn1, 145, kValueColor, name1);
  Text(g, kColumn2, 145, kValueColor, name2);
  Label(g, 180, 185, "фраги", kValueColor);
  Text(g, kColumn1, 185, kValueColor, std::to_string(g.world.Frags1));
  Text(g, kColumn2, 185, kValueColor, std::to_string(g.world.Frags2));
  Label(g, 180, 205, "смерти", kValueColor);
  Text(g, kColumn1, 205, kValueColor, std::to_string(g.world.Deaths1));
  Text(g, kColumn2, 205, kValueColor, std::to_string(g.world.Deaths2));
}

void StatisticsKey(TGameform& g, int key) {
  if (key == kKeyF1 && g.MatchActive == 1) {
    g.GameState = game::gsMatch;
  } else if (key == kKeyEsc && g.MatchActive == 0) {
    g.GameState = game::gsMainMenu;
  }
}

}  // namespace app::menu
