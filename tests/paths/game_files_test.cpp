// The game on an installed layout: the shipped data is only read, and
// everything the player makes lands in the home folder, where the player's
// own maps and models join the shipped ones.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "../app/test_data_dir.h"
#include "app/frame_loop.h"
#include "app/match_screen.h"
#include "app/startup.h"
#include "console/interpreter.h"
#include "game/gameform.h"
#include "game/world/demo.h"
#include "game/world/match_start.h"
#include "platform/backend.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TestDataDir;

// Binary mode keeps the \r\n pairs that the tests search for. A file that cannot be opened gives
// an empty string, so a search for expected text fails the test instead of throwing.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Every entry under a folder (links not followed) with its size, so that a
// changed, added or removed file shows.
std::map<std::string, uintmax_t> Snapshot(const fs::path& root) {
  std::map<std::string, uintmax_t> entries;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
       ++it) {
    std::error_code ec;
    // is_regular_file follows links, so the link check has to come first. Links and folders count
    // as 0, and only their names can show a change.
    const uintmax_t size = it->is_symlink() ? 0 : (it->is_regular_file() ? it->file_size(ec) : 0);
    entries[fs::relative(it->path(), root).string()] = size;
  }
  return entries;
}

// The first exact match, or -1. Callers assert that the result is at least 0 before they use it as
// an index.
int IndexOf(const std::vector<std::string>& list, const std::string& name) {
  for (size_t k = 0; k < list.size(); ++k)
    if (list[k] == name) return static_cast<int>(k);
  return -1;
}

class InstalledGame : public ::testing::Test {
 protected:
  // Members are built in the order they are declared, so dir and backend must stay above g, which
  // takes both here. Only the path of the home folder is set. The folder itself is not created,
  // and the unwritable-home test depends on that.
  InstalledGame() : g(backend, dir.Root()) {
    home = fs::path(dir.Root()) / "user" / ".local" / "share" / "klatsboy";
    g.folders = {dir.Root() + "/baseru", home.string(), (home / "screenshots").string()};
  }
  TestDataDir dir;
  platform::HeadlessBackend backend;
  game::TGameform g;
  fs::path home;
};

TEST_F(InstalledGame, WritesOnlyTheHomeFolder) {
  const auto base_before = Snapshot(dir.Root() + "/baseru");
  ASSERT_TRUE(app::FormCreate(g, {}));
  EXPECT_EQ(g.settings.ksensitivity, 5) << "a fresh home starts from the shipped config.cfg";

  console::ExecuteLine(g, "]p1name Tester");
  const std::string shot = app::TakeScreenshot(g);
  ASSERT_FALSE(shot.empty());
  // Set before StartMatch, as the recording takes its name from here: "mine" ends up as
  // demos/mine.kdm.
  g.menu.RecordDemoName = "mine";
  world::StartMatch(g, g.menu.MapIndex);
  g.GameState = game::gsMatch;
  for (int frame = 0; frame < 40; ++frame) app::TimeTimer(g);
  app::FormDestroy(g);

  EXPECT_EQ(Snapshot(dir.Root() + "/baseru"), base_before) << "the base folder is never written";
  EXPECT_NE(ReadAll(home / "config.cfg").find("p1name Tester\r\n"), std::string::npos);
  // The console log is expected to hold the line in lower case, while the config above keeps the
  // capital of "Tester".
  EXPECT_NE(ReadAll(home / "conlog.txt").find("]p1name tester"), std::string::npos);
  EXPECT_GT(fs::file_size(home / "demos" / "mine.kdm"), 336u + 303u);
  EXPECT_TRUE(fs::is_regular_file(home / "screenshots" / shot));
}

TEST_F(InstalledGame, HomeConfigWinsAndIsReadBack) {
  fs::create_directories(home);
  // The temporary stream closes at the end of this statement, so the text is on disk before
  // FormCreate reads it.
  std::ofstream(home / "config.cfg", std::ios::binary) << "ksensitivity 9\r\np2name Home\r\n";
  ASSERT_TRUE(app::FormCreate(g, {}));
  EXPECT_EQ(g.settings.ksensitivity, 9);
  EXPECT_EQ(g.settings.p2name, "Home");
  app::FormDestroy(g);
  EXPECT_NE(ReadAll(home / "config.cfg").find("ksensitivity 9\r\n"), std::string::npos);
  EXPECT_EQ(ReadAll(dir.Path("config.cfg")).find("p2name Home"), std::string::npos);
}

TEST_F(InstalledGame, PlaysThePlayersOwnMapsModelsDemosAndScripts) {
  const fs::path base = dir.Root() + "/baseru";
  fs::create_directories(home / "maps");
  fs::copy_file(base / "maps" / "arena.kmp", home / "maps" / "own.kmp");
  fs::create_directories(home / "models");
  // Only the folder gets a new name. The files inside keep theirs, which is why the copy is listed
  // as "mine-grunt" beside "grunt-grunt".
  fs::copy(base / "models" / "grunt", home / "models" / "mine", fs::copy_options::recursive);
  std::ofstream(home / "mine.cfg", std::ios::binary) << "p1name Scripted\r\n";
  dir.Write("demos/shipped.kdm", "x");
  // The home folder has to be filled before this call: g was built earlier, so the map and model
  // lists checked below come from FormCreate.
  ASSERT_TRUE(app::FormCreate(g, {}));

  const int own_map = IndexOf(g.menu.MapList, "own.kmp");
  ASSERT_GE(own_map, 0);
  EXPECT_GE(IndexOf(g.menu.MapList, "arena.kmp"), 0) << "the shipped maps stay listed";
  const int own_model = IndexOf(g.ModelList, "mine-grunt");
  ASSERT_GE(own_model, 0);
  EXPECT_GE(IndexOf(g.ModelList, "grunt-grunt"), 0);

  console::ExecuteLine(g, "]exec mine");
  EXPECT_EQ(g.settings.p1name, "Scripted");
  console::ExecuteLine(g, "]p1model mine-grunt");
  EXPECT_EQ(g.settings.p1model, own_model);

  g.menu.RecordDemoName = "own";
  world::StartMatch(g, own_map);
  ASSERT_TRUE(g.world.map);
  for (int frame = 0; frame < 20; ++frame) app::TimeTimer(g);
  world::StopRecording(g);

  // Listed again because own.kdm did not exist at startup, and only after StopRecording has ended
  // the file.
  world::ListDemos(g);
  const int demo = IndexOf(g.menu.DemoList, "own.kdm");
  ASSERT_GE(demo, 0);
  EXPECT_GE(IndexOf(g.menu.DemoList, "shipped.kdm"), 0) << "shipped demos stay listed";
  g.menu.DemoIndex = demo;
  g.Replaying = 1;
  world::StartReplay(g, {"own.kdm"});
  EXPECT_EQ(g.MatchActive, 1) << "the replay found its map in the home folder";
  EXPECT_EQ(g.menu.MapList[g.menu.MapIndex], "own.kmp");
}

TEST_F(InstalledGame, UnwritableHomeIsReportedAndTheBaseStaysUntouched) {
  fs::create_directories(home.parent_path());
  // A plain file under the folder's name makes every write below it fail, even for a user whom
  // permission bits would not stop.
  std::ofstream(home) << "a file where the home folder should be";
  const auto base_before = Snapshot(dir.Root() + "/baseru");
  ASSERT_TRUE(app::FormCreate(g, {}));
  app::FormDestroy(g);
  EXPECT_EQ(Snapshot(dir.Root() + "/baseru"), base_before);
  bool reported = false;
  for (const std::string& line : g.console.ConsoleLines)
    reported = reported || line.find((home / "config.cfg").string()) != std::string::npos;
  EXPECT_TRUE(reported);
}

}  // namespace
