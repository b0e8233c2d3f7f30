// The menu and information screens: drawing and key dispatch by GameState,
// and the small editing and reading helpers the screens share.
#include "app/menus.h"

#include <algorithm>

#include "app/frame_loop.h"
#include "app/menu_common.h"
#include "app/screens.h"
#include "game/gameform.h"
#include "game/world/demo.h"
#include "game/world/demo_length.h"
#include "game/world/map.h"

namespace app {

// GameState picks one routine, which paints the back surface; the release and the flip at the end
// are common to all menu states. The routines for the new-game, options, player and replay menus
// therefore do not flip themselves.
void DrawMenuScreen(TGameform& g) {
  switch (g.GameState) {
    case game::gsMainMenu:
      menu::DrawMainMenu(g);
      break;
    case game::gsNewGame:
      menu::DrawNewGameMenu(g);
      break;
    case game::gsReplayMenu:
      menu::DrawReplayMenu(g);
      break;
    case game::gsStatistics:
      menu::DrawStatistics(g);
      break;
    case game::gsOptions:
      menu::DrawOptionsMenu(g);
      break;
    case game::gsKeys:
      menu::DrawKeysScreen(g);
      break;
    case game::gsPlayer1Setup:
      menu::DrawPlayerMenu(g, 1);
      break;
    case game::gsPlayer2Setup:
      menu::DrawPlayerMenu(g, 2);
      break;
    case game::gsCredits:
      menu::DrawCredits(g);
      break;
    case game::gsNetwork:
      menu::DrawNetworkMenu(g);
      break;
    default:
      return;  // not a menu state: nothing drawn, no flip
  }
  g.canvas.Release();
  FlipScreen(g);
}

// The state is looked at once, on entry. A handler that switches screens does not pass the same
// key on to the new screen. Shift goes only to the screens whose handlers take it, such as those
// where a name is typed.
void HandleMenuKey(TGameform& g, int key, int shift) {
  switch (g.GameState) {
    case game::gsMainMenu:
      menu::MainMenuKey(g, key);
      break;
    case game::gsNewGame:
      menu::NewGameMenuKey(g, key, shift);
      break;
    case game::gsReplayMenu:
      menu::ReplayMenuKey(g, key);
      break;
    case game::gsStatistics:
      menu::StatisticsKey(g, key);
      break;
    case game::gsOptions:
      menu::OptionsMenuKey(g, key);
      break;
    case game::gsKeys:
      menu::KeysScreenKey(g, key);
      break;
    case game::gsPlayer1Setup:
      menu::PlayerMenuKey(g, 1, key, shift);
      break;
    case game::gsPlayer2Setup:
      menu::PlayerMenuKey(g, 2, key, shift);
      break;
    case game::gsCredits:
      menu::CreditsKey(g, key);
      break;
    case game::gsNetwork:
      menu::NetworkMenuKey(g, key, shift);
      break;
    default:
      break;
  }
}

// There is no upper limit here, so callers must stop the number from growing, as EditLimit does at
// three digits. From 12, the key 5 gives 125 and Backspace returns to 12; Backspace on 7 gives 0.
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
  ScreensOf(g).menus.MapTitle = world::ReadMapTitle(g.DataPath("maps/" + entry));
}

namespace menu {

// Refreshes everything the replay menu shows about the selected demo in one go, so it has to run
// whenever the selection changes.
void ReadSelectedDemo(TGameform& g) {
  world::DemoHeader header;
  // The empty entry is tested first, so no header is read without a selection. After a failed read
  // the header is replaced whole, and nothing half-filled reaches the screen.
  if (Entry(g.menu.DemoList, g.menu.DemoIndex).empty() ||
      !world::ReadSelectedDemoHeader(g, &header)) {
    header = world::DemoHeader();
  }
  ScreensOf(g).menus.SelectedDemo = header;
  // A negative length is stored as 0, so the summary shows a zero duration.
  ScreensOf(g).menus.SelectedDemoFrames =
      std::max<int64_t>(world::DemoFramesOfFile(world::SelectedDemoPath(g)), 0);
  // The map name comes out of the demo file, so it must pass IsSafeDemoName before it becomes part
  // of a path. A refused name leaves the title empty, and DrawDemoSummary shows the header's map
  // name instead.
  ScreensOf(g).menus.SelectedDemoMapTitle =
      world::IsSafeDemoName(header.map) ? world::ReadMapTitle(g.DataPath("maps/" + header.map))
                                        : "";
}

}  // namespace menu
}  // namespace app
