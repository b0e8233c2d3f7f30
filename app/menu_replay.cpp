// The replay menu: choose a demo, see its header, start the replay.
#include "app/menu_common.h"
#include "app/screens.h"
#include "game/gameform.h"
#include "game/world/demo.h"
#include "game/world/demo_length.h"
#include "platform/text_codec.h"

namespace app::menu {

namespace {

// Rows 2 to 6 only show the demo's header. The marker can stand on them, but apart from moving it
// and Esc no key has an effect there.
constexpr int kRows = 7;
constexpr int kRowDemo = 1, kRowStart = 7;

void SelectDemo(TGameform& g, int key) {
  const int count = static_cast<int>(g.menu.DemoList.size());
  // Header, length and map title are read from files once per step through the list; the draw
  // routines below use the stored results.
  if (StepThroughList(g.menu.DemoIndex, key, count)) ReadSelectedDemo(g);
}

// The chosen demo at a glance, in the free space under the rows: the
// map's own title, who played whom, and how long the replay runs.
constexpr int kSummaryTop = 335, kSummaryBottom = 405;
constexpr int kSummaryLeft = 150, kSummaryRight = 490;

void Centered(TGameform& g, int y, const std::string& cp1251) {
  // 320 is the middle of the 640-pixel screen and also of the summary box (150 to 490). A text 100
  // pixels wide starts at 270.
  Text(g, 320 - g.canvas.TextWidth(cp1251) / 2, y, kValueColor, cp1251);
}

void DrawDemoSummary(TGameform& g) {
  if (Entry(g.menu.DemoList, g.menu.DemoIndex).empty()) return;
  const world::DemoHeader& header = ScreensOf(g).menus.SelectedDemo;
  g.surface.FillRectBlend({kSummaryLeft, kSummaryTop, kSummaryRight, kSummaryBottom}, kBoxColor,
                          48);
  g.canvas.Release();
  UseStyle(g, kValueColor);
  const std::string& title = ScreensOf(g).menus.SelectedDemoMapTitle;
  // The title is empty when the map's name was refused or no title was found, and the map name
  // from the header stands in for it.
  Centered(g, kSummaryTop + 8, title.empty() ? header.map : title);
  Centered(g, kSummaryTop + 28, header.p1name + platform::Cp1251("  против  ") + header.p2name);
  Centered(
      g, kSummaryTop + 48,
      platform::Cp1251("длина ") + world::FramesAsClock(ScreensOf(g).menus.SelectedDemoFrames));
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

  // ReadSelectedDemo keeps this header in step with DemoIndex, and leaves a default one when the
  // demo cannot be read.
  const world::DemoHeader& header = ScreensOf(g).menus.SelectedDemo;
  Value(g, 170, platform::FileNameForDisplay(Entry(g.menu.DemoList, g.menu.DemoIndex)));
  Value(g, 205, header.map);
  Value(g, 225, header.p1name);
  Value(g, 245, header.p2name);
  Value(g, 265, header.p1model);
  Value(g, 285, header.p2model);
  Label(g, 279, 305, "старт", kValueColor);
  Marker(g, ListMenuMarkerY(ScreensOf(g).menus.MenuItem));
  DrawDemoSummary(g);
}

void ReplayMenuKey(TGameform& g, int key) {
  if (MoveSelection(ScreensOf(g).menus.MenuItem, key, kRows)) return;
  if (ScreensOf(g).menus.MenuItem == kRowDemo) SelectDemo(g, key);
  // Looked up after SelectDemo, so it names the demo selected now, and held as a copy of its own
  // while StartReplay changes the game's state.
  const std::string demo = Entry(g.menu.DemoList, g.menu.DemoIndex);
  if (key == kKeyEnter && ScreensOf(g).menus.MenuItem == kRowStart && !demo.empty()) {
    g.Replaying = 1;
    // The row is reset before the call, so a row chosen while StartReplay switches screens is not
    // overwritten afterwards.
    ScreensOf(g).menus.MenuItem = 1;
    world::StartReplay(g, {demo});  // it switches to the match, or back to the main menu
    return;
  }
  if (key == kKeyEsc) Enter(g, game::gsMainMenu, 3);
}

}  // namespace app::menu
