// The menu and information screens: drawing and key dispatch by GameState,
// and the small editing and reading helpers the screens share.
#include "app/menus.h"

#include <algorithm>

#include "app/frame_loop.h"
#include "app/gameform1.h"
#include "app/menu_common.h"
#include "world/demo.h"
#include "world/demo_length.h"
#include "world/map.h"

namespace app {

void DrawMenuScreen(TGameform& g) {
  switch (g.GameState) {
    case gsMainMenu:
      menu::DrawMainMenu(g);
      break;
    case gsNewGame:
      menu::DrawNewGameMenu(g);
      break;
    case gsReplayMenu:
      menu::DrawReplayMenu(g);
      break;
    case gsStatistics:
      menu::DrawStatistics(g);
      break;
    case gsOptions:
      menu::DrawOptionsMenu(g);
      break;
    case gsKeys:
      menu::DrawKeysScreen(g);
      break;
    case gsPlayer1Setup:
      menu::DrawPlayerMenu(g, 1);
      break;
    case gsPlayer2Setup:
      menu::DrawPlayerMenu(g, 2);
      break;
    case gsCredits:
      menu::DrawCredits(g);
      break;
    case gsNetwork:
      menu::DrawNetworkMenu(g);
      break;
    default:
      return;  // not a menu state: nothing drawn, no flip
  }
  g.canvas.Release();
  FlipScreen(g);
}

void HandleMenuKey(TGameform& g, int key, int shift) {
  switch (g.GameState) {
    case gsMainMenu:
      menu::MainMenuKey(g, key);
      break;
    case gsNewGame:
      menu::NewGameMenuKey(g, key, shift);
      break;
    case gsReplayMenu:
      menu::ReplayMenuKey(g, key);
      break;
    case gsStatistics:
      menu::StatisticsKey(g, key);
      break;
    case gsOptions:
      menu::OptionsMenuKey(g, key);
      break;
    case gsKeys:
      menu::KeysScreenKey(g, key);
      break;
    case gsPlayer1Setup:
      menu::PlayerMenuKey(g, 1, key, shift);
      break;
    case gsPlayer2Setup:
      menu::PlayerMenuKey(g, 2, key, shift);
      break;
    case gsCredits:
      menu::CreditsKey(g, key);
      break;
    case gsNetwork:
      menu::NetworkMenuKey(g, key, shift);
      break;
    default:
      break;
  }
}

void TypeDigit(int key, int& number) {
  if (key == menu::kKeyBackspace) {
    number /= 10;
  } else if (key >= '0' && key <= '9') {
    number = number * 10 + (key - '0');
  }
}

void ReadSelectedMapTitle(TGameform& g) {
  const std::string entry = menu::Entry(g.menu.MapList, g.menu.MapIndex);
  if (entry.empty()) return;  // no map: the title stays as it was
  g.menu.MapTitle = world::ReadMapTitle(g.DataPath("maps/" + entry));
}

namespace menu {

void ReadSelectedDemo(TGameform& g) {
  world::DemoHeader header;
  if (Entry(g.menu.DemoList, g.menu.DemoIndex).empty() ||
      !world::ReadSelectedDemoHeader(g, &header)) {
    header = world::DemoHeader();
  }
  g.menu.SelectedDemo = header;
  g.menu.SelectedDemoFrames =
      std::max<int64_t>(world::DemoFramesOfFile(world::SelectedDemoPath(g)), 0);
  g.menu.SelectedDemoMapTitle = world::IsSafeDemoName(header.map)
                                    ? world::ReadMapTitle(g.DataPath("maps/" + header.map))
                                    : "";
}

}  // namespace menu
}  // namespace app
