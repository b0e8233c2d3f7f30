#include "app/screens.h"

#include <memory>

#include "game/gameform.h"

namespace app {

namespace {

void ShowNotice(game::TGameform& g, const std::string& text_cp1251) {
  ScreensOf(g).notice.Show(text_cp1251);
}

// The shared view's split of the last frame belongs to the last match: a
// replay started again must choose its views as it did the first time.
void ForgetMatch(game::TGameform& g) { ScreensOf(g).shared_view.views = SharedViews{}; }

void FirstMenuItem(game::TGameform& g) { ScreensOf(g).menus.MenuItem = 1; }

}  // namespace

void InstallScreens(game::TGameform& g) {
  if (!g.screens) g.screens = std::make_shared<Screens>();
  g.hooks.show_notice = ShowNotice;
  g.hooks.world_reset = ForgetMatch;
  g.hooks.first_menu_item = FirstMenuItem;
}

Screens& ScreensOf(game::TGameform& g) {
  if (!g.screens) InstallScreens(g);
  return *g.screens;
}

const Screens& ScreensOf(const game::TGameform& g) {
  static const Screens kNew;
  return g.screens ? *g.screens : kNew;
}

}  // namespace app
