// The options menu: frame-rate display, full screen, the way to the
// key-binding screen, the shared view for big maps, the HUD's backing and
// the match clock.
#include "app/menu_common.h"
#include "app/screens.h"
#include "game/gameform.h"

namespace app::menu {

namespace {

constexpr int kRows = 6;
enum Row { kShowFps = 1, kFullScreen, kKeys, kSharedView, kHudShadow, kMatchClock };
constexpr int kRowY[] = {0, 210, 230, 260, 290, 310, 330};
constexpr int kLabelRight = kMarkerX - 6;

// Switching is finalize, change the option, initialize again; the back end
// owns the window border and the 640x480 client area.
void SetFullScreen(TGameform& g, bool full) {
  g.menu.FullScreen = full ? 1 : 0;
  g.backend.FinalizeDisplay();
  g.backend.InitDisplay(full, g.bits_per_pixel);
}

}  // namespace

void DrawOptionsMenu(TGameform& g) {
  g.surface.Fill(0);
  UseStyle(g, kLabelColor);
  // The labels end a little left of the marker, however long they are.
  RightLabel(g, kLabelRight, kRowY[kShowFps], "показывать fps");
  RightLabel(g, kLabelRight, kRowY[kFullScreen], "во весь экран");
  Label(g, 271, kRowY[kKeys], "кнопки", kValueColor);
  RightLabel(g, kLabelRight, kRowY[kSharedView], "общий вид карты");
  RightLabel(g, kLabelRight, kRowY[kHudShadow], "подложка под надписи");
  RightLabel(g, kLabelRight, kRowY[kMatchClock], "часы матча");
  Value(g, kRowY[kShowFps], YesNo(g.settings.showfps != 0));
  Value(g, kRowY[kFullScreen], YesNo(g.menu.FullScreen != 0));
  Value(g, kRowY[kSharedView], YesNo(g.settings.sharedview != 0));
  Value(g, kRowY[kHudShadow], YesNo(g.settings.hudshadow != 0));
  Value(g, kRowY[kMatchClock], YesNo(g.settings.matchclock != 0));
  const int row = ScreensOf(g).menus.MenuItem;
  if (row >= kShowFps && row <= kMatchClock) Marker(g, kRowY[row]);
}

void OptionsMenuKey(TGameform& g, int key) {
  if (MoveSelection(ScreensOf(g).menus.MenuItem, key, kRows)) return;
  switch (ScreensOf(g).menus.MenuItem) {
    case kShowFps:
      if (key == kKeyLeft) g.settings.showfps = 1;
      if (key == kKeyRight) g.settings.showfps = 0;
      break;
    case kFullScreen:
      if (key == kKeyLeft) SetFullScreen(g, true);
      if (key == kKeyRight) SetFullScreen(g, false);
      break;
    case kKeys:
      if (key == kKeyEnter) Enter(g, game::gsKeys, 1);
      break;
    case kSharedView:
      if (key == kKeyLeft) g.settings.sharedview = 1;
      if (key == kKeyRight) g.settings.sharedview = 0;
      break;
    case kHudShadow:
      if (key == kKeyLeft) g.settings.hudshadow = 1;
      if (key == kKeyRight) g.settings.hudshadow = 0;
      break;
    case kMatchClock:
      if (key == kKeyLeft) g.settings.matchclock = 1;
      if (key == kKeyRight) g.settings.matchclock = 0;
      break;
    default:
      break;
  }
  if (key == kKeyEsc && g.GameState == game::gsOptions) Enter(g, game::gsMainMenu, 4);
}

}  // namespace app::menu
