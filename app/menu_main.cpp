// The main menu: the menu picture with its six rows, the row marker
// picture, the about and contact lines.
#include "app/menu_common.h"
#include "app/menus.h"
#include "app/screens.h"
#include "game/gameform.h"
#include "game/pictures.h"
#include "game/world/demo.h"
#include "platform/draw.h"
#include "platform/text_codec.h"

namespace app::menu {

namespace {

// Draws the main menu from pictures and routes its keys. Up and Down move MenuItem, and Enter
// switches GameState according to that row, loading whatever the target screen shows first. The
// row constants must follow the order of the rows in the menu picture, since the marker is placed
// by number alone.
constexpr int kRows = 6;
constexpr int kRowNewGame = 1, kRowNetwork = 2, kRowReplay = 3, kRowOptions = 4, kRowCredits = 5,
              kRowQuit = 6;

void DrawPicture(TGameform& g, game::PictureNumber number, int x, int y) {
  if (const platform::Picture* picture = g.images.ByIndex(number)) {
    platform::DrawSprite(g.surface, *picture, x, y, 0);
  }
}

}  // namespace

void DrawMainMenu(TGameform& g) {
  g.surface.Fill(0);
  DrawPicture(g, game::kMainMenu, 200, 150);
  // Rows are 30 pixels apart: row 1 puts the marker at y = 153, row 6 at 303.
  DrawPicture(g, game::kMenuMarker, 241, 153 + 30 * (ScreensOf(g).menus.MenuItem - 1));
  UseStyle(g, kAboutColor);
  Text(g, 175, 440, kAboutColor,
       platform::Cp1251("КЛАЦБОЙ, v0.03beta") + "    " + platform::Cp1251("команда Клацбой"));
  Label(g, 160, 460, "Клацбой: об игре и о нас - в файле README", kAboutColor);
}

void MainMenuKey(TGameform& g, int key) {
  if (key == kKeyUp || key == kKeyDown) {
    MoveSelection(ScreensOf(g).menus.MenuItem, key, kRows);
    return;
  }
  if (key == kKeyEsc) {
    // Esc resumes a running match; without one it does nothing.
    if (g.MatchActive == 1) g.GameState = game::gsMatch;
    return;
  }
  if (key != kKeyEnter) return;
  switch (ScreensOf(g).menus.MenuItem) {
    case kRowNewGame:
      Enter(g, game::gsNewGame, 1);
      ReadSelectedMapTitle(g);
      break;
    case kRowNetwork:
      Enter(g, game::gsNetwork, 1);
      break;
    case kRowReplay:
      Enter(g, game::gsReplayMenu, 1);
      // The demo list is refreshed before the selected demo's header is read.
      world::ListDemos(g);
      ReadSelectedDemo(g);
      break;
    case kRowOptions:
      Enter(g, game::gsOptions, 1);
      break;
    case kRowCredits:
      // Credits has no rows, so MenuItem is left as it is.
      g.GameState = game::gsCredits;
      break;
    case kRowQuit:
      g.RequestQuit();
      break;
    default:
      break;
  }
}

}  // namespace app::menu
