// The console page: typing, history recall, opening and closing, drawing.
#include "app/console_page.h"

#include <algorithm>

#include "tests/console/console_fixture.h"

namespace console_test {
namespace {

constexpr int kShift = platform::kShiftFlag;

struct TypeCase {
  int key;
  const char* plain;
  const char* shifted;
};

TEST(TypeKey, AppendsOneCharacterByTheKeyTable) {
  const TypeCase cases[] = {
      {65, "a", "A"},
      {90, "z", "Z"},
      {48, "0", ")"},
      {49, "1", "!"},
      {50, "2", "@"},
      {51, "3", "#"},
      {52, "4", "$"},
      {53, "5", "%"},
      {54, "6", "^"},
      {55, "7", "&"},
      {56, "8", "*"},
      {57, "9", "("},
      {32, " ", " "},
      {189, "-", "_"},
      {187, "=", "+"},
      {192, "`", "~"},
      {188, ",", "<"},
      {190, ".", ">"},
      {186, ";", ":"},
      {222, "'", "\""},
      {191, "/", "?"},
      {220, "\\", "|"},
      {219, "[", "{"},
      {221, "]", "}"},
      // Keys outside the table type nothing: keypad, F-keys, arrows, Enter.
      {96, "", ""},
      {107, "", ""},
      {112, "", ""},
      {38, "", ""},
      {13, "", ""},
      {0, "", ""},
      {300, "", ""},
      {-5, "", ""},
  };
  for (const TypeCase& c : cases) {
    std::string text = "]x";
    app::TypeKey(c.key, 0, text);
    EXPECT_EQ(text, std::string("]x") + c.plain) << c.key;
    text = "]x";
    app::TypeKey(c.key, kShift, text);
    EXPECT_EQ(text, std::string("]x") + c.shifted) << c.key << " with Shift";
  }
}

TEST(TypeKey, OnlyTheShiftFlagCounts) {
  std::string text;
  app::TypeKey(65, 2 | 4, text);  // other modifiers
  app::TypeKey(65, kShift | 4, text);
  EXPECT_EQ(text, "aA");
}

TEST(TypeKey, BackspaceRemovesTheLastCharacter) {
  std::string text = "ab";
  app::TypeKey(8, 0, text);
  EXPECT_EQ(text, "a");
  app::TypeKey(8, kShift, text);
  app::TypeKey(8, 0, text);
  EXPECT_EQ(text, "");
}

class ConsolePage : public ConsoleTest {
 protected:
  ConsolePage() { g->GameState = game::gsConsole; }
  void Type(const std::vector<int>& keys) {
    for (int key : keys) app::HandleConsoleKey(*g, key, 0);
  }
};

TEST_F(ConsolePage, ThePromptCannotBeDeleted) {
  Type({8, 8, 8});
  EXPECT_EQ(console::EditOf(*g).InputLine, "]");
  Type({65, 8, 8, 66});
  EXPECT_EQ(console::EditOf(*g).InputLine, "]b");
}

TEST_F(ConsolePage, EnterExecutesTheTypedLine) {
  Type({70, 82, 65, 71, 76, 73, 77, 73, 84, 32, 52, 13});  // "fraglimit 4"
  EXPECT_EQ(g->settings.fraglimit, 4);
  EXPECT_EQ(console::EditOf(*g).InputLine, "]");
  Type({13});  // the bare prompt is an empty command
  EXPECT_EQ(g->console.ConsoleLines.back(), "]");
  EXPECT_EQ(console::EditOf(*g).CommandHistory.back(), "");
}

TEST_F(ConsolePage, ConsoleKeyClosesWithoutExecuting) {
  Type({81, 85, 73, 84});  // "quit", not confirmed
  Type({192});
  EXPECT_EQ(g->GameState, game::gsMatch);
  EXPECT_EQ(console::EditOf(*g).InputLine, "]");
  EXPECT_FALSE(g->quit_requested);
  EXPECT_TRUE(g->console.ConsoleLines.empty());
}

TEST_F(ConsolePage, UpWalksBackThroughTheHistoryToItsStart) {
  Run("exec config");
  Run("p1bot 1");
  Type({38});
  EXPECT_EQ(console::EditOf(*g).InputLine, "]p1bot 1");
  Type({38});
  EXPECT_EQ(console::EditOf(*g).InputLine, "]exec config");
  Type({38});
  EXPECT_EQ(console::EditOf(*g).InputLine, "] ");
  EXPECT_EQ(console::EditOf(*g).HistoryIndex, -1);
  Type({65, 38, 38});  // further Up presses recall nothing
  EXPECT_EQ(console::EditOf(*g).InputLine, "] a");
  Type({13});
  EXPECT_EQ(console::EditOf(*g).HistoryIndex, 3);
  Type({38});  // the line "] a" had an empty first word
  EXPECT_EQ(console::EditOf(*g).InputLine, "] a");
}

// PageUp and PageDown scroll back through the kept lines, with a mark on
// the last row while the newest are out of sight; a new line brings the
// page back down.  `help` is longer than the page, and all of it can be read.
TEST_F(ConsolePage, ScrollsBackThroughTheLinesAndANewLineBringsItDown) {
  constexpr int kPageUp = 33, kPageDown = 34;
  Run("help");
  const std::vector<std::string> lines = g->console.ConsoleLines;
  const size_t rows = app::ConsoleRows(*g).size();
  ASSERT_GT(lines.size(), 2 * rows);
  EXPECT_EQ(app::ConsoleRows(*g).front(), lines.back());
  std::vector<std::string> read(lines.end() - static_cast<ptrdiff_t>(rows), lines.end());
  for (int press = 0; press < 10; ++press) {
    Type({kPageUp});
    const std::vector<std::string> shown = app::ConsoleRows(*g);
    ASSERT_EQ(shown.size(), rows);
    EXPECT_EQ(shown.front().substr(0, 1), "^");
    // Each page keeps a line of the one before in sight.
    EXPECT_NE(std::find(read.begin(), read.end(), shown[1]), read.end()) << press;
    read.insert(read.end(), shown.begin() + 1, shown.end());
  }
  for (const std::string& line : lines)  // every line was on the page once
    EXPECT_NE(std::find(read.begin(), read.end(), line), read.end()) << line;
  EXPECT_EQ(app::ConsoleRows(*g).back(), lines.front());  // no further back than the oldest
  Type({kPageDown});
  EXPECT_NE(app::ConsoleRows(*g).back(), lines.front());
  for (int press = 0; press < 10; ++press) Type({kPageDown});
  EXPECT_EQ(app::ConsoleRows(*g).front(), lines.back());  // down at the newest, no mark
  Type({kPageUp});
  g->AddConsoleLine("news");
  EXPECT_EQ(app::ConsoleRows(*g).front(), "news");
}

TEST_F(ConsolePage, DrawsTheHalfPageAndPresents) {
  g->surface.Fill(0xFFFF);
  for (int i = 0; i < 20; ++i) g->AddConsoleLine("line " + std::to_string(i));
  g->AddConsoleLine(std::string(1 << 20, '\xC0'));  // a megabyte of one Cyrillic letter
  console::EditOf(*g).InputLine = "]" + std::string(100000, 'w');
  app::DrawConsole(*g);
  EXPECT_EQ(g->surface.PixelAt(639, 239), 0);
  EXPECT_EQ(g->surface.PixelAt(0, 240), 14);
  EXPECT_EQ(g->surface.PixelAt(639, 240), 14);
  EXPECT_EQ(g->surface.PixelAt(0, 241), 0xFFFF);  // no map: the lower half is untouched
  EXPECT_EQ(backend.Presents(), 1);
}

}  // namespace
}  // namespace console_test
