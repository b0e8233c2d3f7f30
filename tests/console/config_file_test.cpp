// config.cfg and conlog.txt: the written script, reading it back, and
// failed writes.
#include "console/config_file.h"

#include "console/keys.h"
#include "console_fixture.h"

namespace console_test {
namespace {

// Gives g known keys, so that the bind lines can be compared as text. A second game object built
// inside a test gets neither the keys nor the flag from here and must be prepared by that test.
class ConfigTest : public ConsoleTest {
 protected:
  // As after a start-up that ran the configuration script, which is what
  // lets the exit rewrite it.
  ConfigTest() {
    console::SetDefaultKeys(*g);
    g->console.config_script_ran = true;
  }
};

// The file is compared as a whole because order matters too: twelve bind lines, then twenty
// settings, each ended by CR LF. The model names are entries 0 and 1 of the fixture's ModelList,
// and colours are written as three digits per channel.
TEST_F(ConfigTest, FreshStartWritesTheDefaults) {
  console::SaveConfigAndLog(*g);
  EXPECT_EQ(dir.Read("config.cfg"),
            "bind W p1goforward\r\n"
            "bind S p1goback\r\n"
            "bind H p1turnleft\r\n"
            "bind K p1turnright\r\n"
            "bind J p1fire\r\n"
            "bind U p1changeweapon\r\n"
            "bind LEFTARROW p2stepleft\r\n"
            "bind RIGHTARROW p2stepright\r\n"
            "bind UPARROW p2goforward\r\n"
            "bind DOWNARROW p2goback\r\n"
            "bind A p1stepleft\r\n"
            "bind D p1stepright\r\n"
            "p1bot 0\r\n"
            "p1name KILLER\r\n"
            "p2name ROLLER\r\n"
            "p1model a-a\r\n"
            "p2model b-b\r\n"
            "gameinfo 1\r\n"
            "p1cross 0\r\n"
            "p2cross 1\r\n"
            "showfps 1\r\n"
            "msensitivity 10\r\n"
            "ksensitivity 0\r\n"
            "fraglimit 0\r\n"
            "timelimit 0\r\n"
            "bgcolor 143146192\r\n"
            "gameinfocolor 000000000\r\n"
            "sharedview 0\r\n"
            "hudshadow 0\r\n"
            "netaddress 127.0.0.1\r\n"
            "netport 0\r\n"
            "matchclock 0\r\n");
  EXPECT_FALSE(fs::exists(dir.Path("config.cfg.tmp")));
}

// Plain lines are logged as they are and commands with the prompt in front, including those run
// from a script. The last line comes from SaveConfigAndLog itself, which runs stoprecord before it
// writes the log.
TEST_F(ConfigTest, LogEndsWithTheStopRecordingEcho) {
  g->AddConsoleLine("first");
  dir.Write("config.cfg", "p1bot 1\r\n");
  Run("exec config");
  console::SaveConfigAndLog(*g);
  EXPECT_EQ(dir.Read("conlog.txt"), "first\r\n]exec config\r\n]p1bot 1\r\n]stoprecord\r\n");
}

// A long evening of network play adds lines on every connect and leave:
// memory keeps only the newest of them, the file keeps every one, in order.
TEST_F(ConfigTest, LogKeepsItsNewestLinesInMemoryAndEveryLineInTheFile) {
  std::string expected;
  size_t most_in_memory = 0;
  // The last i is 4999, so the limit is 1000 lines, and memory may hold up to twice that before
  // older lines must go. Every seventh round also runs a command, so echoes have to keep their
  // place among the plain lines. 4999 is not a multiple of 7, which leaves a player line as the
  // newest.
  for (int i = 0; i < 5 * static_cast<int>(game::kKeptConsoleLines); ++i) {
    const std::string line = "player 2 joined, round " + std::to_string(i);
    g->AddConsoleLine(line);
    expected += line + "\r\n";
    if (i % 7 == 0) {
      Run("fraglimit 5");
      expected += "]fraglimit 5\r\n";
    }
    most_in_memory = std::max(most_in_memory, g->console.ConsoleLines.size());
  }
  EXPECT_LE(most_in_memory, 2 * game::kKeptConsoleLines);
  // Enough stays to scroll back a long way, the newest last.
  EXPECT_GE(g->console.ConsoleLines.size(), game::kKeptConsoleLines);
  EXPECT_EQ(g->console.ConsoleLines.back(), "player 2 joined, round 4999");
  // A quiet line still leaves no trace once older lines have left memory.
  const std::vector<std::string> before = g->console.ConsoleLines;
  // The whole list is compared, so an older line lost to make room would show up as well as an
  // added one. The file check below proves the same for the log.
  console::ExecuteLineQuietly(*g, "]fraglimit");
  EXPECT_EQ(g->console.ConsoleLines, before);
  console::SaveConfigAndLog(*g);
  EXPECT_EQ(dir.Read("conlog.txt"), expected + "]stoprecord\r\n");
}

TEST_F(ConfigTest, ShutdownStopsARecording) {
  g->MatchActive = 1;
  g->demo.RecordingName = "duel";
  g->menu.RecordDemoName = "duel";
  console::SaveConfigAndLog(*g);
  EXPECT_TRUE(g->demo.RecordingName.empty());
  EXPECT_TRUE(g->menu.RecordDemoName.empty());
}

// The limits saved are the menu's 30 and 7, not the current fraglimit of 3. A key without a name
// or a model index outside ModelList leaves the value empty but keeps the line, so the script
// still has 32 lines and every index below holds: 0 to 11 are binds, settings follow from 12.
TEST_F(ConfigTest, SavesTheMenuLimitsAndKeysWithoutNames) {
  g->settings.fraglimit = 3;
  g->settings.MenuFragLimit = 30;
  g->settings.MenuTimeLimit = 7;
  g->KeyAssignment[game::kP1Fire][0] = 91;  // the left Windows key has no name
  g->settings.p2model = 9;                  // no such entry
  const std::vector<std::string> script = console::BuildConfigScript(*g);
  ASSERT_EQ(script.size(), 32u);
  EXPECT_EQ(script[4], "bind  p1fire");
  EXPECT_EQ(script[16], "p2model ");
  EXPECT_EQ(script[23], "fraglimit 30");
  EXPECT_EQ(script[24], "timelimit 7");
}

// A value is cut at its first CR or LF and the rest is dropped. Otherwise the quit would stand on
// a line of its own and run as a command when the script is next executed.
TEST_F(ConfigTest, SavedValuesNeverSpillIntoAnotherLine) {
  g->settings.p1name = "Bob\r\nquit";
  g->settings.netaddress = "10.0.0.1\nquit";
  const std::vector<std::string> script = console::BuildConfigScript(*g);
  EXPECT_EQ(script[13], "p1name Bob");
  EXPECT_EQ(script[29], "netaddress 10.0.0.1");
}

// Every saved value, changed from its start value, written and read back by
// a fresh game object as start-up does.
// Models the settings may name must load: the built ones, with the eight
// pictures start-up adds.
void GiveBuiltModels(game::TGameform& g, const TempGameDir& dir) {
  // The error code keeps a failed link from throwing. ConfigurationSurvivesARestart calls this
  // twice on the same folder, and the second time the link is already there.
  std::error_code ec;
  fs::create_directory_symlink(fs::path(KB_BUILD_DIR) / "baseru" / "models", dir.Path("models"),
                               ec);
  for (const char* p :
       {"pl1walk", "pl1die1", "pl1die2", "pl1die3", "pl2walk", "pl2die1", "pl2die2", "pl2die3"})
    g.images.Add(p);
  g.ModelList = {"grunt-grunt", "soldier-soldier"};
}

TEST_F(ConfigTest, ConfigurationSurvivesARestart) {
  GiveBuiltModels(*g, dir);
  const char* lines[] = {"bind space p1fire",
                         "bind num+ p2goforward",
                         "bind f1 p1goforward",
                         "bind ~ p2goback",
                         "bind q p1stepleft",
                         "bind e p1stepright",
                         "bind 1 p1turnleft",
                         "bind 2 p1turnright",
                         "bind tab p1changeweapon",
                         "bind home p2stepleft",
                         "bind end p2stepright",
                         "bind enter p1goback",
                         "p1bot 1",
                         "p1name Gunner",
                         "p2name Rocky",
                         "p1model soldier-soldier",
                         "p2model grunt-grunt",
                         "gameinfo 0",
                         "p1cross 0",
                         "p2cross 0",
                         "showfps 0",
                         "msensitivity 3",
                         "ksensitivity 7",
                         "fraglimit 25",
                         "timelimit 15",
                         "bgcolor 001002003",
                         "gameinfocolor 250128064",
                         "sharedview 1",
                         "hudshadow 1",
                         "netaddress 192.168.7.20",
                         "netport 27961",
                         "matchclock 1"};
  for (const char* line : lines) Run(line);
  const std::vector<std::string> written = console::BuildConfigScript(*g);
  const game::Settings before = g->settings;
  console::SaveConfigAndLog(*g);

  platform::HeadlessBackend second_backend;
  game::TGameform again(second_backend, dir.Root());
  // Models and default keys come before the script, since a model line needs its model to load and
  // the bind lines must replace keys already set.
  GiveBuiltModels(again, dir);
  console::SetDefaultKeys(again);
  console::ExecuteLine(again, "]exec config");

  // Comparing the scripts covers every saved line, including the crosshair settings not checked
  // below. It would also pass if a command had been refused in both games, so the values are
  // checked one by one as well.
  EXPECT_EQ(console::BuildConfigScript(again), written);
  const game::Settings& after = again.settings;
  EXPECT_EQ(after.p1bot, 1);
  EXPECT_EQ(after.p1name, "Gunner");
  EXPECT_EQ(after.p2name, "Rocky");
  EXPECT_EQ(after.p1model, 1);
  EXPECT_EQ(after.p2model, 0);
  EXPECT_EQ(after.gameinfo, 0);
  EXPECT_EQ(after.showfps, 0);
  EXPECT_EQ(after.msensitivity, 3);
  EXPECT_EQ(after.ksensitivity, 7);
  EXPECT_EQ(after.fraglimit, 25);
  // The fraglimit and timelimit commands set the menu's copy too, and that copy is what the next
  // save writes.
  EXPECT_EQ(after.MenuFragLimit, 25);
  EXPECT_EQ(after.timelimit, 15);
  EXPECT_EQ(after.MenuTimeLimit, 15);
  EXPECT_EQ(after.bgcolor, before.bgcolor);
  EXPECT_EQ(after.gameinfocolor, platform::MakeColor(250, 128, 64));
  EXPECT_EQ(after.sharedview, 1);
  EXPECT_EQ(after.hudshadow, 1);
  EXPECT_EQ(after.netaddress, "192.168.7.20");
  EXPECT_EQ(after.netport, 27961);
  EXPECT_EQ(after.matchclock, 1);
  EXPECT_EQ(again.KeyAssignment[game::kP1Fire][0], 32);
  EXPECT_EQ(again.KeyAssignment[game::kP2Back][0], 192);
  EXPECT_EQ(again.KeyAssignment[game::kP1Back][0], 13);
}

TEST_F(ConfigTest, CyrillicNameRoundTripsInWindows1251) {
  const std::string name = "\xC8\xE3\xEE\xF0\xFC\xB8";  // "Игорьё" in Windows-1251
  dir.Write("names.cfg", "p2name " + name + "\r\n");
  Run("exec names");
  ASSERT_EQ(g->settings.p2name, name);
  console::SaveConfigAndLog(*g);
  // The name has to come out as the same single bytes, not converted to another encoding. The line
  // breaks in the search make it match the whole line, so nothing may stand before or after it.
  EXPECT_NE(dir.Read("config.cfg").find("\r\np2name " + name + "\r\n"), std::string::npos);

  platform::HeadlessBackend second_backend;
  game::TGameform again(second_backend, dir.Root());
  console::ExecuteLine(again, "]exec config");
  EXPECT_EQ(again.settings.p2name, name);
}

// Each line gets CR LF, the last one and empty ones included, and no tail of the longer old text
// may remain. An empty list gives an empty file, not a single line break.
TEST(WriteTextFile, ReplacesTheOldFileWhole) {
  TempGameDir dir;
  dir.Write("out.txt", "old contents that are longer\r\n");
  std::string error;
  ASSERT_TRUE(console::WriteTextFile(dir.Path("out.txt"), {"a", "", "b"}, &error)) << error;
  EXPECT_EQ(dir.Read("out.txt"), "a\r\n\r\nb\r\n");
  ASSERT_TRUE(console::WriteTextFile(dir.Path("out.txt"), {}, &error));
  EXPECT_EQ(dir.Read("out.txt"), "");
}

// Whatever stands at the old temporary name (a folder, a link) neither
// blocks the write nor is touched by it.
TEST(WriteTextFile, ThingsAtTheOldTemporaryNameAreLeftAlone) {
  TempGameDir dir;
  dir.Write("config.cfg", "bind W p1goforward\r\n");
  fs::create_directories(dir.Path("config.cfg.tmp"));
  std::string error;
  EXPECT_TRUE(console::WriteTextFile(dir.Path("config.cfg"), {"new"}, &error)) << error;
  EXPECT_EQ(dir.Read("config.cfg"), "new\r\n");
  EXPECT_TRUE(fs::is_directory(dir.Path("config.cfg.tmp")));
}

// A failed write returns false, fills in the error text and leaves the target as it was, with no
// temporary file beside it. The inner folder shows that the target was not emptied or replaced.
TEST(WriteTextFile, FailsWhenTheTargetIsAFolderOrTheFolderIsMissing) {
  TempGameDir dir;
  fs::create_directories(dir.Path("target/inner"));
  std::string error;
  EXPECT_FALSE(console::WriteTextFile(dir.Path("target"), {"x"}, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(fs::is_directory(dir.Path("target/inner")));
  EXPECT_FALSE(fs::exists(dir.Path("target.tmp")));
  // Emptied so that the last check can pass only on text set by the second call.
  error.clear();
  EXPECT_FALSE(console::WriteTextFile(dir.Path("nowhere/file.txt"), {"x"}, &error));
  EXPECT_FALSE(error.empty());
}

// A folder standing at config.cfg makes that write fail. The configuration is written before the
// log, which is how the log can carry the failure, as the full path followed by a colon, and still
// be written itself.
TEST_F(ConfigTest, FailedConfigWriteIsReportedInTheLogAndOnStandardError) {
  fs::create_directories(dir.Path("config.cfg/keep"));
  ::testing::internal::CaptureStderr();
  console::SaveConfigAndLog(*g);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("config.cfg"), std::string::npos);
  const std::string log = dir.Read("conlog.txt");
  EXPECT_NE(log.find("]stoprecord\r\n"), std::string::npos);
  EXPECT_NE(log.find(dir.Path("config.cfg") + ": "), std::string::npos) << log;
}

// With the folder gone both writes fail, and the log's own failure can be told on standard error
// alone. Saving must not create the folder again.
TEST_F(ConfigTest, MissingDataFolderIsReportedAndNothingBreaks) {
  fs::remove_all(dir.Path(""));
  ::testing::internal::CaptureStderr();
  console::SaveConfigAndLog(*g);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("config.cfg"), std::string::npos);
  EXPECT_NE(err.find("conlog.txt"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir.Path("")));
}

}  // namespace
}  // namespace console_test
