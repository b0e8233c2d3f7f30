// The replay menu: choose a demo, see its header, start the replay.
#include "app/gameform1.h"
#include "app/menu_common.h"
#include "world/demo.h"

namespace app::menu {

namespace {

constexpr int kRows = 7;
constexpr int kRowDemo = 1, kRowStart = 7;

void SelectDemo(TGameform& g, int key) {
  const int count = static_cast<int>(g.menu.DemoList.size());
  if (StepThroughList(g.menu.DemoIndex, key, count)) ReadSelectedDemo(g);
}

}  // namespace

void DrawReplayMenu(TGameform& g) {
  g.surface.Fill(0);
  UseStyle(g, kLabelColor);
  Label(g, 270, 170, "реплэй");
  Label(g, 276, 205, "карта");
  Label(g, 270, 225, "игрок 1");
  Label(g, 270, 245, "игрок 2");
  Label(g, 215, 265, "модель игрока 1");
  Label(g, 215, 285, "модель игрока 2");

  const world::DemoHeader& header = g.menu.SelectedDemo;
  Value(g, 170, Entry(g.menu.DemoList, g.menu.DemoIndex));
  Value(g, 205, header.map);
  Value(g, 225, header.p1name);
  Value(g, 245, header.p2name);
  Value(g, 265, header.p1model);
  Value(g, 285, header.p2model);
  Label(g, 279, 305, "старт", kValueColor);
  Marker(g, ListMenuMarkerY(g.menu.MenuItem));
}

void ReplayMenuKey(TGameform& g, int key) {
  if (MoveSelection(g.menu.MenuItem, key, kRows)) return;
  if (g.menu.MenuItem == kRowDemo) SelectDemo(g, key);
  if (key == kKeyEnter && g.menu.MenuItem == kRowStart &&
      !Entry(g.menu.DemoList, g.menu.DemoIndex).empty()) {
    g.Replaying = 1;
    g.menu.MenuItem = 1;
    world::StartReplay(g);  // it switches to the match, or back to the main menu
    return;
  }
  if (key == kKeyEsc) Enter(g, gsMainMenu, 3);
}

}  // namespace app::menu
