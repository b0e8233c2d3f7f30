// Hostile files in the game folder: FIFOs, devices and folders named like
// the game's data, and links planted where the game writes.  The game never
// blocks on them, lists none of them, and never writes through a link.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "app/match_screen.h"
#include "app/screens.h"
#include "app/startup.h"
#include "console/interpreter.h"
#include "fuzz/harness/fuzz_game.h"
#include "platform/text_codec.h"
#include "tests/reliability/reliability_fixture.h"
#include "tests/support/hang_guard.h"

namespace reliability {
namespace {

using platform::Cp1251;

// What can stand where a data file is expected, apart from a file.
struct NotAFileCase {
  const char* name;
  void (*make)(const std::string& path);
};
void PrintTo(const NotAFileCase& c, std::ostream* os) { *os << c.name; }

void MakeFifo(const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0) << path; }
void MakeDevice(const std::string& path) { fs::create_symlink("/dev/zero", path); }
void MakeFolder(const std::string& path) { fs::create_directories(path); }

const NotAFileCase kNotAFile[] = {
    {"Fifo", MakeFifo}, {"Device", MakeDevice}, {"Folder", MakeFolder}};

class NotAFile : public testing::TestWithParam<NotAFileCase> {
 protected:
  testing_support::HangGuard guard;
};

// Named like a demo, a map, a model and a script before start-up: no list
// holds them and the menus that read the lists open at once.
TEST_P(NotAFile, IsLeftOutOfEveryListAndNeverBlocks) {
  GameOnDisk game;
  const auto make = GetParam().make;
  make(game.Path("demos/hostile.kdm"));
  make(game.Path("maps/hostile.kmp"));
  fs::create_directories(game.Path("models/hostile"));
  make(game.Path("models/hostile/hostile.kmd"));
  make(game.Path("hostile.cfg"));
  game.Start();
  ASSERT_TRUE(game.started());
  game::TGameform& g = game.g();
  EXPECT_EQ(GameOnDisk::IndexOf(g.menu.DemoList, "hostile.kdm"), -1);
  EXPECT_EQ(GameOnDisk::IndexOf(g.menu.MapList, "hostile.kmp"), -1);
  EXPECT_EQ(GameOnDisk::IndexOf(g.ModelList, "hostile-hostile"), -1);

  // The replay menu (the third row) lists the demos again and reads the
  // first header.
  game.Key(kDown, 2);
  game.Key(kEnter);
  EXPECT_EQ(g.GameState, game::gsReplayMenu);
  EXPECT_EQ(GameOnDisk::IndexOf(g.menu.DemoList, "hostile.kdm"), -1);
  game.Frames(2);

  const size_t lines = g.console.ConsoleLines.size();
  console::ExecuteLine(g, "]exec hostile");
  EXPECT_EQ(g.console.ConsoleLines.size(), lines + 1) << "only the echo";
}

// The same things put in place of a listed demo and map after start-up:
// choosing them is refused like any unreadable file.
TEST_P(NotAFile, ChosenAfterTheListWasMadeIsRefused) {
  GameOnDisk game;
  game.dir().Write("demos/bad.kdm", fuzz::ReadBytes(KB_BUILD_DIR "/baseru/demos/arenabot.kdm"));
  game.Start();
  game::TGameform& g = game.g();
  g.GameState = game::gsMainMenu;
  app::ScreensOf(g).menus.MenuItem = 1;
  game.Key(kDown, 2);
  game.Key(kEnter);  // the replay menu lists bad.kdm, the only demo
  ASSERT_EQ(g.GameState, game::gsReplayMenu);
  ASSERT_EQ(g.menu.DemoList, std::vector<std::string>{"bad.kdm"});
  fs::remove(game.Path("demos/bad.kdm"));
  GetParam().make(game.Path("demos/bad.kdm"));
  game.Frames(2);  // the menu reads the header again
  game.Key(kDown, 6);
  game.Key(kEnter);
  game.Frames(3);
  EXPECT_NE(g.GameState, game::gsMatch);
  EXPECT_EQ(g.demo.file, nullptr);

  fs::remove(game.Path("maps/arena.kmp"));
  GetParam().make(game.Path("maps/arena.kmp"));
  game.StartMatchByMenu("arena.kmp");
  EXPECT_EQ(g.MatchActive, 0);
  EXPECT_TRUE(game.ConsoleSays(Cp1251("Не загружается карта arena.kmp")));
}

// A model whose picture or description is not a file keeps the old model.
TEST_P(NotAFile, AsAModelPictureKeepsThePreviousModel) {
  GameOnDisk game;
  const fs::path folder = game.ModelFromGrunt("trap", {"walk.bmp"});
  GetParam().make((folder / "walk.bmp").string());
  game.Start();
  game::TGameform& g = game.g();
  ASSERT_GE(GameOnDisk::IndexOf(g.ModelList, "trap-trap"), 0);
  const world::ModelRecord before = g.models[1];
  console::ExecuteLine(g, "]p1model trap-trap");
  EXPECT_TRUE(game.ConsoleSays("models/trap/trap.kmd: "));
  EXPECT_EQ(g.models[1].index, before.index);
}

INSTANTIATE_TEST_SUITE_P(Reliability, NotAFile, testing::ValuesIn(kNotAFile),
                         [](const testing::TestParamInfo<NotAFileCase>& info) {
                           return info.param.name;
                         });

// --- links planted where the game writes ---

class PlantedLink : public testing::Test {
 protected:
  PlantedLink() : outside_(fuzz::ScratchFolder("planted_outside")) {
    fuzz::WriteBytes((outside_ / "victim").string(), "precious", 8);
  }
  ~PlantedLink() override { fs::remove_all(outside_); }

  void Plant(const std::string& path) { fs::create_symlink(outside_ / "victim", path); }
  std::string Victim() const { return fuzz::ReadBytes((outside_ / "victim").string()); }

  GameOnDisk game;
  fs::path outside_;
};

TEST_F(PlantedLink, AtTheTemporaryNamesOfTheExitWrites) {
  Plant(game.Path("config.cfg.tmp"));
  Plant(game.Path("conlog.txt.tmp"));
  game.Start();
  console::ExecuteLine(game.g(), "]p1name Planted");
  app::FormDestroy(game.g());
  EXPECT_EQ(Victim(), "precious");
  EXPECT_NE(game.dir().Read("config.cfg").find("p1name Planted"), std::string::npos);
  EXPECT_NE(game.dir().Read("conlog.txt").find("]p1name planted"), std::string::npos);
}

TEST_F(PlantedLink, AtTheNameOfANewDemo) {
  Plant(game.Path("demos/rec.kdm"));
  game.Start();
  game.g().menu.RecordDemoName = "rec";
  game.StartMatchByMenu("arena.kmp");
  ASSERT_EQ(game.g().demo.RecordingName, "rec");
  game.Frames(10);
  console::ExecuteLine(game.g(), "]stoprecord");
  EXPECT_EQ(Victim(), "precious");
  EXPECT_FALSE(fs::is_symlink(game.Path("demos/rec.kdm")));
  EXPECT_EQ(fs::file_size(game.Path("demos/rec.kdm")), 639u + 10 * 20);
}

TEST_F(PlantedLink, AtTheNameOfAScreenshot) {
  game.Start();
  const std::string path = game.Path("shot.bmp");
  Plant(path);
  ASSERT_TRUE(app::SaveSurfaceBmp(game.g(), path));
  EXPECT_EQ(Victim(), "precious");
  EXPECT_FALSE(fs::is_symlink(path));
  EXPECT_EQ(fs::file_size(path), 54u + 640 * 480 * 3);
}

}  // namespace
}  // namespace reliability
