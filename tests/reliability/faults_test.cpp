// Faults of the world outside the game: files that cannot be written, maps,
// models and demos that cannot be read, a missing or lost sound device, a
// demo that cannot be created.  In each the game reports, keeps what it
// had and goes on.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/frame_loop.h"
#include "app/screens.h"
#include "app/startup.h"
#include "console/interpreter.h"
#include "fuzz/harness/fuzz_game.h"
#include "game/world/demo.h"
#include "platform/text_codec.h"
#include "tests/reliability/reliability_fixture.h"

namespace reliability {
namespace {

using platform::Cp1251;

// --- files the game writes ---

struct UnwritableCase {
  const char* name;
  const char* directory;  // made a directory where the game wants a file
  // Whether each file is still written at shutdown. A row blocks one of the two, so the other
  // shows that one failed write does not stop the next.
  bool config_written;
  bool log_written;
};
// googletest finds PrintTo through the parameter's type and uses it in failure messages; without
// it the struct would be shown as raw bytes.
void PrintTo(const UnwritableCase& c, std::ostream* os) { *os << c.name; }

class UnwritableFiles : public testing::TestWithParam<UnwritableCase> {};

// The old config is on disk before start-up, a console command changes a setting so that a new
// config would differ, and FormDestroy then tries to write both files. The failure has to reach
// stderr and the console alike.
TEST_P(UnwritableFiles, AreReportedAndKeepTheOldConfig) {
  const UnwritableCase& c = GetParam();
  GameOnDisk game;
  const std::string old_config = "p1name Old\r\n";
  game.dir().Write("config.cfg", old_config);
  // The file must go first, because a directory cannot be created over it. Removing a path that
  // does not exist is harmless, so this also serves when there is no log yet.
  fs::remove(game.Path(c.directory));
  fs::create_directories(game.Path(c.directory));
  game.Start();
  ASSERT_TRUE(game.started());
  console::ExecuteLine(game.g(), "]p1name New");

  // Capturing starts just before the shutdown, so that the text checked below comes from its
  // writes and not from start-up.
  testing::internal::CaptureStderr();
  app::FormDestroy(game.g());
  const std::string errors = testing::internal::GetCapturedStderr();

  EXPECT_NE(errors.find("cannot write"), std::string::npos) << errors;
  // The expected text is converted to code page 1251 to match the console's lines. Plain ASCII
  // texts further down are compared without conversion.
  EXPECT_TRUE(game.ConsoleSays(Cp1251("Не удалось записать")));
  const bool config_is_file = fs::is_regular_file(game.Path("config.cfg"));
  if (c.config_written) {
    EXPECT_NE(game.dir().Read("config.cfg").find("p1name New"), std::string::npos);
  } else if (config_is_file) {
    // Contents can be compared only where config.cfg is a regular file. A write that fails must
    // leave the old text whole, not cut short or empty.
    EXPECT_EQ(game.dir().Read("config.cfg"), old_config) << "the old config was lost";
  }
  EXPECT_EQ(fs::is_regular_file(game.Path("conlog.txt")), c.log_written);
  // A failed log write must not leave its temporary file behind.
  EXPECT_FALSE(fs::exists(game.Path("conlog.txt.tmp")) &&
               fs::is_regular_file(game.Path("conlog.txt.tmp")));
}

// The last argument names each test after its row. googletest accepts only letters, digits and
// underscores there, and the names must differ within the suite.
INSTANTIATE_TEST_SUITE_P(
    Reliability, UnwritableFiles,
    testing::Values(UnwritableCase{"ConfigIsADirectory", "config.cfg", false, true},
                    UnwritableCase{"LogIsADirectory", "conlog.txt", true, false}),
    [](const testing::TestParamInfo<UnwritableCase>& info) { return info.param.name; });

// The whole data folder is a file: start-up fails with a message, and the
// shutdown that follows reports instead of crashing.
TEST(DataFolder, ThatIsAFileStopsStartUpCleanly) {
  const fs::path root = fuzz::ScratchFolder("rel_file_baseru");
  // A one-byte file takes the name the data folder should have, so no path below it can be opened
  // or created.
  fuzz::WriteBytes((root / "baseru").string(), "x", 1);
  platform::HeadlessBackend backend;
  {
    // The inner block destroys the game before the scratch folder is deleted, while the backend it
    // refers to still exists.
    game::TGameform g(backend, root.string());
    EXPECT_FALSE(app::FormCreate(g, {}));
    EXPECT_TRUE(g.quit_requested);
    testing::internal::CaptureStderr();
    // FormDestroy runs although FormCreate returned false, so it has to cope with a game that was
    // only partly set up. Its writes fail too, and that is reported on stderr.
    app::FormDestroy(g);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot write"), std::string::npos);
  }
  // Neither start-up nor shutdown may replace the file with a folder of its own.
  EXPECT_TRUE(fs::is_regular_file(root / "baseru"));
  fs::remove_all(root);
}

// --- maps chosen in the new-game menu ---

struct BrokenMapCase {
  const char* name;
  void (*spoil)(const GameOnDisk& game);  // after start-up listed arena.kmp
};
void PrintTo(const BrokenMapCase& c, std::ostream* os) { *os << c.name; }

class BrokenMap : public testing::TestWithParam<BrokenMapCase> {};

// The map is spoiled after Start, so the menu still offers it and the failure comes when it is
// loaded. The game must stay in the new-game menu with no match active, and keep running frames
// there.
TEST_P(BrokenMap, ChosenInTheMenuIsReportedAndTheGameGoesOn) {
  GameOnDisk game;
  game.Start();
  GetParam().spoil(game);
  game.StartMatchByMenu("arena.kmp");
  EXPECT_EQ(game.g().GameState, game::gsNewGame);
  EXPECT_EQ(game.g().MatchActive, 0);
  EXPECT_TRUE(game.ConsoleSays(Cp1251("Не загружается карта arena.kmp")));
  game.Frames(3);

  // Another map still plays.
  game.StartMatchByMenu("fortress.kmp");
  EXPECT_EQ(game.g().GameState, game::gsMatch);
  game.Frames(20);
}

void MakeDirectory(const GameOnDisk& game) {
  // create_directory does not replace a regular file, so the map is removed first.
  fs::remove(game.Path("maps/arena.kmp"));
  fs::create_directory(game.Path("maps/arena.kmp"));
}
void Truncate(const GameOnDisk& game) {
  // The bytes are read before the file is removed; half of them are then written back under the
  // same name, so the map begins correctly and ends early.
  const std::string bytes = fuzz::ReadBytes(game.Path("maps/arena.kmp"));
  fs::remove(game.Path("maps/arena.kmp"));
  game.dir().Write("maps/arena.kmp", bytes.substr(0, bytes.size() / 2));
}
void Remove(const GameOnDisk& game) { fs::remove(game.Path("maps/arena.kmp")); }
void Garbage(const GameOnDisk& game) {
  fs::remove(game.Path("maps/arena.kmp"));
  game.dir().Write("maps/arena.kmp", std::string(400000, 'K'));
}

INSTANTIATE_TEST_SUITE_P(
    Reliability, BrokenMap,
    testing::Values(BrokenMapCase{"Directory", MakeDirectory}, BrokenMapCase{"Truncated", Truncate},
                    BrokenMapCase{"Removed", Remove}, BrokenMapCase{"Garbage", Garbage}),
    [](const testing::TestParamInfo<BrokenMapCase>& info) { return info.param.name; });

// A map broken while a match runs on another: the menu refuses it and the
// paused match is still there.
TEST(BrokenMapDuringAMatch, LeavesTheRunningMatchAlone) {
  GameOnDisk game;
  game.Start();
  game.StartMatchByMenu("fortress.kmp");
  game.Frames(10);
  // Keeps the address of the running match's map, to be compared after the refused load.
  const world::Tmap* before = game.g().world.map.get();
  Truncate(game);
  game.StartMatchByMenu("arena.kmp");
  EXPECT_EQ(game.g().world.map.get(), before);
  // The same address alone would not show a load that wrote into the existing map, so the width of
  // fortress.kmp is checked as well.
  EXPECT_EQ(game.g().world.map->Width, 1280);
  // The attempt through the menu left the game out of the match state, so it is set by hand before
  // more frames are run.
  game.g().GameState = game::gsMatch;  // back to the paused match
  game.Frames(10);
}

// --- models chosen through p1model ---

struct BrokenModelCase {
  const char* name;
  const char* kmd;  // the description; pictures and waves are grunt's
};
void PrintTo(const BrokenModelCase& c, std::ostream* os) { *os << c.name; }

class BrokenModel : public testing::TestWithParam<BrokenModelCase> {};

// The description is replaced before start-up, so the model is in the list from the beginning. The
// match then starts with a model that works, and the console command tries to change to the broken
// one while the match runs.
TEST_P(BrokenModel, KeepsThePreviousModelAndTheGameGoesOn) {
  GameOnDisk game;
  game.ModelFromGrunt("broken", {"grunt.kmd"});
  game.dir().Write("models/broken/broken.kmd", GetParam().kmd);
  game.Start();
  game::TGameform& g = game.g();
  // A model is listed as folder-description even when its description is garbage; it is refused
  // only when something tries to load it.
  ASSERT_GE(GameOnDisk::IndexOf(g.ModelList, "broken-broken"), 0);
  game.StartMatchByMenu("arena.kmp");
  // Both are copies, not references: a load that failed halfway would change the record and the
  // picture in place, and a reference would change along with them.
  const world::ModelRecord before = g.models[1];
  const std::vector<platform::ColorRef> walk = g.images.Find("pl1walk")->Source();

  console::ExecuteLine(g, "]p1model broken-broken");
  EXPECT_TRUE(game.ConsoleSays("models/broken/broken.kmd: "));
  // The setting (shown in the menu, saved in config.cfg) names the model
  // the player wears.
  EXPECT_EQ(g.settings.p1model, before.index);
  // The record and the pixels are checked separately, because a load that reads the description
  // first could replace one and then fail on the other.
  EXPECT_EQ(g.models[1].walkbmp, before.walkbmp);
  EXPECT_EQ(g.models[1].walkx, before.walkx);
  EXPECT_EQ(g.images.Find("pl1walk")->Source(), walk);
  EXPECT_FALSE(g.quit_requested);
  EXPECT_EQ(g.GameState, game::gsMatch);
  game.Frames(20);
}

// The rows fail for different reasons: text that is no description, no keys, a picture that is not
// there, a file that is not a picture, a path that leaves the model's folder and a size that is
// not a number. The last four are otherwise complete, so the one bad value must be what causes the
// refusal.
INSTANTIATE_TEST_SUITE_P(
    Reliability, BrokenModel,
    testing::Values(
        BrokenModelCase{"Garbage", "\x01\x02garbage\xff\n==\n[main\n"},
        BrokenModelCase{"Empty", ""},
        BrokenModelCase{"MissingPicture",
                        "[main]\nwalkx=40\nwalky=40\ndie1x=48\ndie1y=48\ndie2x=48\ndie2y=48\n"
                        "die3x=48\ndie3y=48\nweapx=40\nweapy=40\nweapx1=0\nweapy1=8\n"
                        "walkbmp=nothere.bmp\ndie1bmp=die1.bmp\ndie2bmp=die2.bmp\n"
                        "die3bmp=die3.bmp\ntransparentcolor=255000255\n"},
        BrokenModelCase{"PictureIsAWave",
                        "[main]\nwalkx=40\nwalky=40\ndie1x=48\ndie1y=48\ndie2x=48\ndie2y=48\n"
                        "die3x=48\ndie3y=48\nweapx=40\nweapy=40\nweapx1=0\nweapy1=8\n"
                        "walkbmp=death1.wav\ndie1bmp=die1.bmp\ndie2bmp=die2.bmp\n"
                        "die3bmp=die3.bmp\ntransparentcolor=255000255\n"},
        BrokenModelCase{"PathOutsideTheFolder",
                        "[main]\nwalkx=40\nwalky=40\ndie1x=48\ndie1y=48\ndie2x=48\ndie2y=48\n"
                        "die3x=48\ndie3y=48\nweapx=40\nweapy=40\nweapx1=0\nweapy1=8\n"
                        "walkbmp=../grunt/walk.bmp\ndie1bmp=die1.bmp\ndie2bmp=die2.bmp\n"
                        "die3bmp=die3.bmp\ntransparentcolor=255000255\n"},
        BrokenModelCase{"NotANumber",
                        "[main]\nwalkx=forty\nwalky=40\ndie1x=48\ndie1y=48\ndie2x=48\ndie2y=48\n"
                        "die3x=48\ndie3y=48\nweapx=40\nweapy=40\nweapx1=0\nweapy1=8\n"
                        "walkbmp=walk.bmp\ndie1bmp=die1.bmp\ndie2bmp=die2.bmp\n"
                        "die3bmp=die3.bmp\ntransparentcolor=255000255\n"}),
    [](const testing::TestParamInfo<BrokenModelCase>& info) { return info.param.name; });

// In the player menu a broken model is passed over: the menu, the setting
// and the picture stay on models that load.
TEST(BrokenModelInTheMenu, IsPassedOver) {
  GameOnDisk game;
  fs::create_directories(game.Path("models/broken"));  // sorts before grunt
  game.dir().Write("models/broken/broken.kmd", "[main]\r\nwalkx=forty\r\n");
  game.Start();
  game::TGameform& g = game.g();
  const int broken = GameOnDisk::IndexOf(g.ModelList, "broken-broken");
  const int grunt = GameOnDisk::IndexOf(g.ModelList, "grunt-grunt");
  // The two must be neighbours in the list, or the single key press below would land on some other
  // model and prove nothing.
  ASSERT_EQ(broken + 1, grunt);
  ASSERT_EQ(g.settings.p1model, grunt) << "the start-up passed over the broken model";
  g.GameState = game::gsPlayer1Setup;
  app::ScreensOf(g).menus.MenuItem = 4;  // the model row
  game.Key(kLeft);                       // onto the broken model: refused, still grunt
  EXPECT_EQ(g.settings.p1model, grunt);
  // The setting and the loaded model must name the same entry after each key; if they parted, the
  // menu would show one model and the match another.
  EXPECT_EQ(g.models[1].index, grunt);
  // Moving right goes to grunt + 1, which shows that the refused step left no hidden position
  // behind on the broken model.
  game.Key(kRight);
  EXPECT_EQ(g.settings.p1model, grunt + 1);
  EXPECT_EQ(g.models[1].index, grunt + 1);
  game.Key(kLeft);
  EXPECT_EQ(g.settings.p1model, grunt);
  EXPECT_EQ(g.models[1].index, grunt);
}

TEST(ModelCommand, MatchesNamesWithoutRegardToCase) {
  GameOnDisk game;
  game.Start();
  game::TGameform& g = game.g();
  const int soldier = GameOnDisk::IndexOf(g.ModelList, "soldier-soldier");
  ASSERT_GE(soldier, 0);
  // Both halves of the name differ in case from the listed soldier-soldier, so folder and
  // description are each matched without regard to it.
  console::ExecuteLine(g, "]p2model SOLDIER-Soldier");
  EXPECT_EQ(g.settings.p2model, soldier);
  EXPECT_EQ(g.models[2].index, soldier);
}

// --- demos chosen in the replay menu ---

struct BrokenDemoCase {
  const char* name;
  void (*make)(const GameOnDisk& game);  // writes demos/bad.kdm
  uint16_t state_after;                  // where the replay menu's start leads
  const char* console_says;              // "" when the refusal is silent
};
void PrintTo(const BrokenDemoCase& c, std::ostream* os) { *os << c.name; }

class BrokenDemo : public testing::TestWithParam<BrokenDemoCase> {};

std::string ShippedDemo() { return fuzz::ReadBytes(KB_BUILD_DIR "/baseru/demos/arenabot.kdm"); }

// Unlike the maps above, the bad demo is made before Start, so it is there when the game looks for
// demos. However the replay ends, the demo file must be closed and its pointer cleared, and a
// normal match must still start afterwards.
TEST_P(BrokenDemo, ChosenInTheMenuEndsTheReplayAndTheGameGoesOn) {
  const BrokenDemoCase& c = GetParam();
  GameOnDisk game;
  c.make(game);
  game.Start();
  game.StartReplayByMenu("bad.kdm");
  game.Frames(5);
  EXPECT_EQ(game.g().GameState, c.state_after);
  EXPECT_EQ(game.g().demo.file, nullptr);
  if (*c.console_says) {
    EXPECT_TRUE(game.ConsoleSays(Cp1251(c.console_says)));
  }

  // A good match afterwards.
  game.StartMatchByMenu("arena.kmp");
  EXPECT_EQ(game.g().GameState, game::gsMatch);
  game.Frames(20);
}

INSTANTIATE_TEST_SUITE_P(
    Reliability, BrokenDemo,
    testing::Values(BrokenDemoCase{"HalfAHeader",
                                   [](const GameOnDisk& g) {
                                     // 200 bytes end inside the header, so the demo fails while it
                                     // is being opened.
                                     g.dir().Write("demos/bad.kdm", ShippedDemo().substr(0, 200));
                                   },
                                   game::gsStatistics, "Демо повреждено или не читается: bad.kdm"},
                    BrokenDemoCase{"CutInsideAFrame",
                                   [](const GameOnDisk& g) {
                                     // 639 + 20 * 2 + 7 is 686 bytes, well past the 200 of the row
                                     // above: the replay begins and then breaks off in a frame,
                                     // which gives a different message.
                                     g.dir().Write("demos/bad.kdm",
                                                   ShippedDemo().substr(0, 639 + 20 * 2 + 7));
                                   },
                                   game::gsStatistics, "Демо обрывается посреди кадра"},
                    BrokenDemoCase{"Garbage",
                                   [](const GameOnDisk& g) {
                                     g.dir().Write("demos/bad.kdm", std::string(5000, '\xA7'));
                                   },
                                   game::gsMainMenu, ""},
                    BrokenDemoCase{"UnknownMap",
                                   [](const GameOnDisk& g) {
                                     std::string bytes = ShippedDemo();
                                     // One letter is exchanged for another, so the length and
                                     // every later offset stay as they were and the map name is
                                     // the only thing wrong.
                                     bytes[5] = 'X';  // "arena.kmp" -> "Xrena.kmp"
                                     g.dir().Write("demos/bad.kdm", bytes);
                                   },
                                   game::gsMainMenu, ""}),
    [](const testing::TestParamInfo<BrokenDemoCase>& info) { return info.param.name; });

// A demo that became a directory after the list was made.
TEST(BrokenDemoDirectory, IsReportedAndTheGameGoesOn) {
  // The menu is worked key by key because the demo has to turn into a directory between opening
  // the replay menu and starting the replay; StartReplayByMenu leaves no room for that.
  GameOnDisk game;
  game.dir().Write("demos/bad.kdm", ShippedDemo());
  game.Start();
  game.g().GameState = game::gsMainMenu;
  app::ScreensOf(game.g()).menus.MenuItem = 1;
  // Two steps down from item 1 reach item 3, which opens the replay menu; the assertion after
  // Enter guards against a changed menu order.
  game.Key(kDown, 2);
  game.Key(kEnter);
  ASSERT_EQ(game.g().GameState, game::gsReplayMenu);
  fs::remove(game.Path("demos/bad.kdm"));
  fs::create_directory(game.Path("demos/bad.kdm"));
  game.Key(kDown, 6);
  game.Key(kEnter);
  game.Frames(3);
  EXPECT_NE(game.g().GameState, game::gsMatch);
  EXPECT_EQ(game.g().demo.file, nullptr);
  EXPECT_TRUE(game.ConsoleSays(Cp1251("Демо повреждено или не читается: bad.kdm")));
}

// --- the sound device ---

TEST(SoundDevice, SwitchedOffAndOnByTheConsoleNeverFails) {
  GameOnDisk game;
  game.Start();
  game::TGameform& g = game.g();
  game.StartMatchByMenu("arena.kmp");
  // A reference to the recorder's own list, so clearing it here resets the record and later sounds
  // show up in it.
  auto& played = game.backend.Recorder().Played();
  console::ExecuteLine(g, "]sound 0");
  EXPECT_FALSE(game.backend.Audio().Running());
  console::ExecuteLine(g, "]sound 0");  // twice off
  // Starting the match may already have played sounds, so the record is emptied before the silent
  // stretch begins.
  played.clear();
  g.PlaySound("respawn");
  console::ExecuteLine(g, "]giveall 2");
  game.Frames(20);
  EXPECT_TRUE(played.empty());
  console::ExecuteLine(g, "]sound 1");
  console::ExecuteLine(g, "]sound 1");  // twice on
  EXPECT_TRUE(game.backend.Audio().Running());
  g.PlaySound("respawn");
  // Exactly one: sounds asked for while the device was off are dropped, not kept and played when
  // it comes back.
  EXPECT_EQ(played.size(), 1u);
}

TEST(SoundDevice, LostMidGameLeavesTheMatchSilentButRunning) {
  GameOnDisk game;
  game.Start();
  game::TGameform& g = game.g();
  game.StartMatchByMenu("arena.kmp");
  game.Frames(5);
  // The device is stopped behind the game's back, not with the sound command, so the game has to
  // find out when it next plays something.
  game.backend.Audio().Shutdown();  // the device goes away
  auto& played = game.backend.Recorder().Played();
  played.clear();
  // Player 2 fires, changes weapons and walks: every sound of it is lost.
  world::ScrMouseDown(g, 1);
  game.backend.SetKey(38, true);
  game.Frames(60);
  world::ScrMouseUp(g, 1);
  EXPECT_TRUE(played.empty());
  EXPECT_EQ(g.GameState, game::gsMatch);
  // Loading sounds while it is gone changes nothing either.
  console::ExecuteLine(g, "]p2model grunt-grunt");
  game.Frames(5);
  // Back again through the console.
  console::ExecuteLine(g, "]sound 1");
  g.PlaySound("respawn");
  EXPECT_FALSE(played.empty());
}

// A missing device must not count as a failed start-up: started() still holds, and a match runs
// with nothing played.
TEST(SoundDevice, MissingAtStartUp) {
  GameOnDisk game;
  game.backend.Audio().Shutdown();  // no device before start-up
  game.Start();
  ASSERT_TRUE(game.started());
  game.StartMatchByMenu("arena.kmp");
  game.Frames(40);
  EXPECT_TRUE(game.backend.Recorder().Played().empty());
}

// --- a demo that cannot be created or written ---

struct UnrecordableCase {
  const char* name;
  // Runs before Start, so the obstacle is already in place when the match tries to create its
  // demo.
  void (*spoil)(const GameOnDisk& game);
  const char* console_says;
};
void PrintTo(const UnrecordableCase& c, std::ostream* os) { *os << c.name; }

class Unrecordable : public testing::TestWithParam<UnrecordableCase> {};

TEST_P(Unrecordable, MatchGoesOnWithoutARecording) {
  const UnrecordableCase& c = GetParam();
  GameOnDisk game;
  c.spoil(game);
  game.Start();
  game.g().menu.RecordDemoName = "rec";
  game.StartMatchByMenu("arena.kmp");
  EXPECT_EQ(game.g().GameState, game::gsMatch);
  // An empty RecordingName together with a null file means that nothing is being recorded. Both
  // must hold, or later frames would try to write to a demo that was never opened.
  EXPECT_TRUE(game.g().demo.RecordingName.empty());
  EXPECT_EQ(game.g().demo.file, nullptr);
  EXPECT_TRUE(game.ConsoleSays(Cp1251(c.console_says)));
  game.Frames(40);
}

// Each obstacle is a matter of file types and not of permissions, so the rows also fail as wanted
// when the tests run as root, who may write almost anywhere.
INSTANTIATE_TEST_SUITE_P(
    Reliability, Unrecordable,
    testing::Values(UnrecordableCase{"DemoIsADirectory",
                                     [](const GameOnDisk& g) {
                                       fs::create_directories(g.Path("demos/rec.kdm"));
                                     },
                                     "Не удалось создать демо: rec.kdm"},
                    UnrecordableCase{"DemosFolderIsAFile",
                                     [](const GameOnDisk& g) {
                                       fs::remove_all(g.Path("demos"));
                                       g.dir().Write("demos", "not a folder");
                                     },
                                     "Не удалось создать демо: rec.kdm"},
                    UnrecordableCase{"DemosFolderIsABrokenLink",
                                     [](const GameOnDisk& g) {
                                       fs::remove_all(g.Path("demos"));
                                       // /dev/null is not a directory, so the link's target can
                                       // neither be opened nor created.
                                       fs::create_symlink("/dev/null/x", g.Path("demos"));
                                     },
                                     "Не удалось создать демо: rec.kdm"}),
    [](const testing::TestParamInfo<UnrecordableCase>& info) { return info.param.name; });

// The disk fills up in the middle of a recording.
TEST(Unrecordable, DiskFullMidMatchStopsTheRecordingOnly) {
  GameOnDisk game;
  game.Start();
  game.g().menu.RecordDemoName = "rec";
  game.StartMatchByMenu("arena.kmp");
  // Recording must really have begun, or the checks for its end below would pass without testing
  // anything.
  ASSERT_FALSE(game.g().demo.RecordingName.empty());
  game.Frames(10);
  // On Linux /dev/full opens normally, but data written to it fails with "no space left on
  // device".
  std::FILE* full = std::fopen("/dev/full", "wb");
  ASSERT_NE(full, nullptr);
  // The real demo is closed before its pointer is replaced, or its handle would leak. The game
  // then owns the new one and has to close it when the write fails.
  std::fclose(game.g().demo.file);
  game.g().demo.file = full;
  // stdio buffers what is written, so the error appears only when data reaches the device; one
  // frame is enough only if the recorder gets its data out within that frame.
  game.Frames(1);
  EXPECT_TRUE(game.g().demo.RecordingName.empty());
  EXPECT_EQ(game.g().demo.file, nullptr);
  EXPECT_TRUE(game.ConsoleSays(Cp1251("Ошибка записи демо: rec.kdm")));
  EXPECT_EQ(game.g().GameState, game::gsMatch);
  // Further frames must run with no demo file, as the match itself goes on.
  game.Frames(30);
}

}  // namespace
}  // namespace reliability
