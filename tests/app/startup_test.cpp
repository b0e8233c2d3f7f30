/*
 * Runs start-up on throwaway game folders and checks what it leaves behind: a log message and a
 * quit request when a required file is missing, loaded sounds, pictures, menu and console history
 * when none is. Each test makes the folder first, then a headless backend, then a form on the
 * folder's root, and reads state after FormCreate. The missing-file test also runs FormDestroy,
 * since shutdown adds the log's last line.
 */
#include "app/startup.h"

#include <gtest/gtest.h>

#include "app/screens.h"
#include "console/edit_state.h"
#include "game/gameform.h"
#include "game/pictures.h"
#include "platform/text_codec.h"
#include "test_data_dir.h"

namespace {

using testing_support::TestDataDir;

// A tail without CR LF is not returned and fails the check: "a\r\nb" gives one line and leaves
// start at 3 against a size of 4. Empty text gives no lines and passes.
std::vector<std::string> LogLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t at; (at = text.find("\r\n", start)) != std::string::npos; start = at + 2)
    lines.push_back(text.substr(start, at - start));
  EXPECT_EQ(start, text.size()) << "every line ends with CR LF";
  return lines;
}

struct MissingCase {
  const char* file;     // left out of baseru/
  const char* message;  // UTF-8; the log holds it in Windows-1251
};
void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.file; }

class MissingResource : public ::testing::TestWithParam<MissingCase> {};

TEST_P(MissingResource, ReportsInTheLogAndQuits) {
  const MissingCase& c = GetParam();
  TestDataDir dir({c.file});
  platform::HeadlessBackend backend;
  {
    // The block destroys the form before the log is read, while the backend outlives it.
    game::TGameform g(backend, dir.Root());
    EXPECT_FALSE(app::FormCreate(g, {}));
    EXPECT_TRUE(g.quit_requested);
    app::FormDestroy(g);
  }
  std::vector<std::string> lines = LogLines(dir.Read("conlog.txt"));
  ASSERT_GE(lines.size(), 4u);
  // Windows-1251 holds each letter in one byte, so 18 bytes cover these 18 characters.
  EXPECT_EQ(lines[0].substr(0, 18), platform::Cp1251("КЛАЦБОЙ, v0.03beta"));
  // The message, then the echo of the stop-recording line of shutdown.
  EXPECT_EQ(lines[lines.size() - 2], platform::Cp1251(c.message));
  EXPECT_EQ(lines.back(), "]stoprecord");
}

INSTANTIATE_TEST_SUITE_P(
    EachRequiredFile, MissingResource,
    ::testing::Values(MissingCase{"system/graph.dx", "Нет такого файла: graph.dx. Выход."},
                      MissingCase{"system/text.jpg", "Нет такого файла: text.jpg. Выход."},
                      MissingCase{"system/snd.dx", "Нет такого файла: snd.dx. Выход."}));

TEST(StartUp, LoadsTheShippedDataWithoutComplaint) {
  TestDataDir dir;
  platform::HeadlessBackend backend;
  game::TGameform g(backend, dir.Root());
  ASSERT_TRUE(app::FormCreate(g, {}));
  EXPECT_FALSE(g.quit_requested);
  EXPECT_EQ(g.GameState, game::gsMainMenu);
  EXPECT_EQ(app::ScreensOf(g).menus.MenuItem, 1);
  // 26 shipped sounds and the 14 model sounds appended after them.
  ASSERT_EQ(g.snd.Count(), 40);
  // Indexes count from 0, so the model sounds take 26 to 39.
  EXPECT_EQ(g.snd.ByIndex(26)->Name(), "p1pain25");
  EXPECT_EQ(g.snd.ByIndex(39)->Name(), "p2die3");
  ASSERT_NE(g.images.Find("pl2die3"), nullptr);
  EXPECT_EQ(g.images.ByIndex(game::kTiles)->PatternWidth(), 160);
  EXPECT_GE(g.ModelList.size(), 2u);
  // Both checks are needed: without maps the list still holds one empty name.
  EXPECT_FALSE(g.menu.MapList.empty());
  EXPECT_FALSE(g.menu.MapList[0].empty());
  // The history holds the start entry, "exec config" and the script lines.
  ASSERT_GE(console::EditOf(g).CommandHistory.size(), 2u);
  EXPECT_EQ(console::EditOf(g).CommandHistory[0], " ");
  EXPECT_EQ(console::EditOf(g).CommandHistory[1], "exec config");
}

TEST(StartUp, Bit8InAnyCaseAndPositionSelectsEightBits) {
  TestDataDir dir;
  for (const auto& args : std::vector<std::vector<std::string>>{{"BiT8"}, {"x", "bit8"}}) {
    platform::HeadlessBackend backend;
    game::TGameform g(backend, dir.Root());
    app::FormCreate(g, args);
    EXPECT_EQ(g.bits_per_pixel, 8);
    EXPECT_EQ(backend.BitsPerPixel(), 8);
  }
  platform::HeadlessBackend backend;
  game::TGameform g(backend, dir.Root());
  app::FormCreate(g, {"bit16"});
  EXPECT_EQ(g.bits_per_pixel, 16);
}

TEST(StartUp, EmptyMapsFolderGivesOneEmptyName) {
  TestDataDir dir({"maps"});
  platform::HeadlessBackend backend;
  game::TGameform g(backend, dir.Root());
  app::FormCreate(g, {});
  ASSERT_EQ(g.menu.MapList.size(), 1u);
  EXPECT_EQ(g.menu.MapList[0], "");
}

}  // namespace
