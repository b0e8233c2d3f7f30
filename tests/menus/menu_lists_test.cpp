// The map and demo choices: titles and headers read from the files in the
// data folder as the selection moves.
#include "app/menus.h"
#include "app/screens.h"
#include "game/world/demo.h"
#include "game/world/map.h"
#include "menu_fixture.h"

namespace {

// Calls HandleMenuKey directly on the fixture's g and checks which title or demo header ends up in
// ScreensOf(g).menus. The map test fills g.menu.MapList by hand, while the demo list is filled by
// opening the replay menu. Files must therefore be written before Enter is pressed, since the
// first entry's header is already expected right after it.
constexpr int kEnter = 13, kLeft = 37, kRight = 39, kDown = 40;

// The header block of a map file: magic, version, title.
std::string MapHeader(const std::string& title) {
  std::string bytes(world::kKmpHeaderSize, '\0');
  bytes.replace(0, 4, "KMP\x02");
  // The title's length goes in byte 4 and its text from byte 5: "Alpha" stores 5, then fills bytes
  // 5 to 9. One byte holds the length, so a title must stay under 256 characters and fit the
  // header.
  bytes[4] = static_cast<char>(title.size());
  bytes.replace(5, title.size(), title);
  return bytes;
}

class MenuListTest : public menutest::MenuTest {
 protected:
  void WriteMap(const std::string& name, const std::string& title) {
    menutest::WriteFile(g.DataPath("maps/" + name), MapHeader(title));
  }
  void WriteDemo(const std::string& name, const world::DemoHeader& header) {
    menutest::WriteFile(g.DataPath("demos/" + name), world::EncodeDemoHeader(header) +
                                                         std::string(world::kDemoTablesSize, '\0'));
  }
};

TEST_F(MenuListTest, MapTitleFollowsTheSelection) {
  WriteMap("a.kmp", "Alpha");
  WriteMap("b.kmp", "Beta");
  g.menu.MapList = {"a.kmp", "b.kmp"};

  app::HandleMenuKey(g, kEnter, 0);  // main menu row 1
  ASSERT_EQ(g.GameState, game::gsNewGame);
  EXPECT_EQ(app::ScreensOf(g).menus.MapTitle, "Alpha");
  app::HandleMenuKey(g, kRight, 0);
  EXPECT_EQ(app::ScreensOf(g).menus.MapTitle, "Beta");
  // Already on the last entry: the index stays 1 instead of wrapping round to Alpha.
  app::HandleMenuKey(g, kRight, 0);
  EXPECT_EQ(g.menu.MapIndex, 1);
  EXPECT_EQ(app::ScreensOf(g).menus.MapTitle, "Beta");
  app::HandleMenuKey(g, kLeft, 0);
  EXPECT_EQ(app::ScreensOf(g).menus.MapTitle, "Alpha");
}

TEST_F(MenuListTest, NoMapKeepsTheTitle) {
  g.menu.MapList = {""};
  app::ScreensOf(g).menus.MapTitle = "old";
  app::ReadSelectedMapTitle(g);
  EXPECT_EQ(app::ScreensOf(g).menus.MapTitle, "old");
  g.menu.MapList = {"a.kmp"};
  // With one entry only index 0 is valid, so 3 must leave the title as it was.
  g.menu.MapIndex = 3;  // outside the list
  app::ReadSelectedMapTitle(g);
  EXPECT_EQ(app::ScreensOf(g).menus.MapTitle, "old");
}

TEST_F(MenuListTest, ReplayMenuShowsTheSelectedDemosHeader) {
  world::DemoHeader first;
  first.map = "a.kmp";
  first.p1name = "ANNA";
  first.p2name = "BORIS";
  first.p1model = "guy-red";
  first.p2model = "guy-blue";
  // Copied so that the two demos differ only in p1name, which then tells whose header is shown.
  world::DemoHeader second = first;
  second.p1name = "VERA";
  WriteDemo("first.kdm", first);
  WriteDemo("second.kdm", second);

  app::ScreensOf(g).menus.MenuItem = 3;
  app::HandleMenuKey(g, kEnter, 0);
  ASSERT_EQ(g.GameState, game::gsReplayMenu);
  EXPECT_EQ(app::ScreensOf(g).menus.MenuItem, 1);
  ASSERT_EQ(g.menu.DemoList.size(), 2u);
  EXPECT_EQ(app::ScreensOf(g).menus.SelectedDemo.p1name, "ANNA");
  EXPECT_EQ(app::ScreensOf(g).menus.SelectedDemo.p2model, "guy-blue");

  app::HandleMenuKey(g, kRight, 0);
  EXPECT_EQ(g.menu.DemoIndex, 1);
  EXPECT_EQ(app::ScreensOf(g).menus.SelectedDemo.p1name, "VERA");
  app::HandleMenuKey(g, kRight, 0);
  EXPECT_EQ(g.menu.DemoIndex, 1);
  app::HandleMenuKey(g, kLeft, 0);
  EXPECT_EQ(app::ScreensOf(g).menus.SelectedDemo.p1name, "ANNA");

  // Rows 2..6 only show.
  app::HandleMenuKey(g, kDown, 0);
  // Down has moved from row 1 to row 2. A second demo exists, so the index would become 1 if this
  // row changed the selection.
  app::HandleMenuKey(g, kRight, 0);
  EXPECT_EQ(g.menu.DemoIndex, 0);
}

TEST_F(MenuListTest, EmptyDemoFolderShowsEmptyValues) {
  // Planted so that a header reset on opening can be told from one never touched.
  app::ScreensOf(g).menus.SelectedDemo.p1name = "stale";
  app::ScreensOf(g).menus.MenuItem = 3;
  app::HandleMenuKey(g, kEnter, 0);
  EXPECT_EQ(app::ScreensOf(g).menus.SelectedDemo.p1name, "");
  // Opening the menu selects row 1, so the row is set again before the second Enter.
  app::ScreensOf(g).menus.MenuItem = 7;
  app::HandleMenuKey(g, kEnter, 0);  // no demo: nothing starts
  EXPECT_EQ(g.GameState, game::gsReplayMenu);
  EXPECT_EQ(g.Replaying, 0);
}

}  // namespace
