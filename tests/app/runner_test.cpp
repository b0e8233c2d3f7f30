/*
 * Checks the script runner from the outside: the parser's exact messages for bad lines, then whole
 * runs judged by status, error text, dump output and the files left in the data folder. RunGame
 * joins the two steps, parsing a script and playing its events on a game started from the given
 * folder. Status 0 is a completed run, 1 a game that did not start, and 2 a script that cannot be
 * parsed or an event the game cannot take.
 */
#include "app/runner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "game/gameform.h"
#include "test_data_dir.h"

namespace {

using testing_support::TestDataDir;

// A script and the complete message expected for it; the comparison is exact, so rewording a
// message in the parser means changing its row here.
struct BadScript {
  const char* text;
  const char* error;
};
// GoogleTest finds this by argument lookup, so it has to stay in BadScript's namespace. The text
// is printed quoted and escaped, which keeps a script of several lines on one line.
void PrintTo(const BadScript& c, std::ostream* os) { *os << testing::PrintToString(c.text); }

class RunnerScriptErrors : public ::testing::TestWithParam<BadScript> {};

TEST_P(RunnerScriptErrors, NameTheLineAndTheFault) {
  std::vector<app::RunEvent> events;
  std::string error;
  EXPECT_FALSE(app::ParseRunScript(GetParam().text, &events, &error));
  EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RunnerScriptErrors,
    ::testing::Values(
        BadScript{"x key 65 down", "line 1: expected a frame number, got 'x'"},
        BadScript{"# comment\n\n3 key 65 sideways", "line 3: expected: key <vk 0..255> down|up"},
        BadScript{"1 key 300 down", "line 1: expected: key <vk 0..255> down|up"},
        BadScript{"5 dump\n4 dump", "line 2: frame 4 comes before frame 5"},
        BadScript{"1 jump", "line 1: unknown event 'jump'"},
        BadScript{"1", "line 1: expected an event after the frame number"},
        BadScript{"1 mouse middle down", "line 1: expected: mouse left|right down|up"},
        BadScript{"1 mouse move 4", "line 1: expected: mouse move <dx> <dy>"},
        BadScript{"1 place 3 10 10 0", "line 1: expected: place <1|2> <x> <y> <angle>"},
        BadScript{"1 set 1 health lots", "line 1: expected: set <1|2> <field> <value>"},
        BadScript{"1 console", "line 1: expected: console <text>"},
        BadScript{"-1 dump", "line 1: expected a frame number, got '-1'"}));

TEST(Runner, ConsoleEventKeepsTheTextAfterTheVerb) {
  std::vector<app::RunEvent> events;
  std::string error;
  ASSERT_TRUE(app::ParseRunScript("7 console p1name  two  spaces\r\n", &events, &error)) << error;
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].frame, 7);
  // The space that ends the verb and the carriage return are dropped, while the double spaces
  // inside the text stay as typed.
  EXPECT_EQ(events[0].rest, "p1name  two  spaces");
}

int RunGame(const std::string& base_dir, const std::string& script, std::string* out,
            std::string* error, int64_t frames = -1) {
  std::vector<app::RunEvent> events;
  // A parse failure gives the same status as a refused event, and leaves out as it was.
  if (!app::ParseRunScript(script, &events, error)) return 2;
  app::RunOptions options;
  options.base_dir = base_dir;
  options.frames = frames;
  std::ostringstream stream;
  // Nothing here clears error, so after a successful run it may still hold the text of an earlier
  // one.
  int status = app::RunScript(options, events, stream, error);
  *out = stream.str();
  return status;
}

TEST(Runner, EventsTheGameCannotTakeStopWithStatusTwo) {
  TestDataDir dir;
  std::string out, error;
  EXPECT_EQ(RunGame(dir.Root(), "2 start no-such-map.kmp", &out, &error), 2);
  EXPECT_EQ(error, "line 1: no map 'no-such-map.kmp' in the maps folder");
  EXPECT_EQ(RunGame(dir.Root(), "0 set 1 health 5", &out, &error), 2);
  EXPECT_EQ(error, "line 1: no match has started");
}

// Without its data the game does not start: a run says so and why, with
// status 1, instead of running no frame and reporting success, and leaves
// the reason in conlog.txt as the game does on its way out (but no
// config.cfg, whose script never ran).  A quit in the configuration script
// is a start all the same.
TEST(Runner, AGameThatDoesNotStartEndsWithStatusOneAndItsReason) {
  // The listed files are left out of the folder. Leaving out config.cfg as well means that finding
  // one afterwards would show that the run had written it.
  TestDataDir missing({"system/graph.dx", "config.cfg"});
  std::string out, error;
  EXPECT_EQ(RunGame(missing.Root(), "0 dump", &out, &error), 1);
  EXPECT_NE(error.find("did not start with the data in " + missing.Root()), std::string::npos)
      << error;
  EXPECT_NE(error.find("graph.dx"), std::string::npos) << error;
  // The dump asked for in frame 0 must not appear, because no frame ran.
  EXPECT_EQ(out, "");
  EXPECT_NE(missing.Read("conlog.txt").find("graph.dx"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(missing.Path("config.cfg")));

  TestDataDir quitting;
  quitting.Write("config.cfg", "quit\r\n");
  EXPECT_EQ(RunGame(quitting.Root(), "0 dump", &out, &error), 0) << error;
}

TEST(Runner, DumpsTheMenuStateAndStopsAtQuit) {
  TestDataDir dir;
  std::string out, error;
  // Down twice on the main menu: row 1 -> 2 -> 3.
  ASSERT_EQ(RunGame(dir.Root(),
                    "0 dump\n3 key 40 down\n4 key 40 up\n5 key 40 down\n6 dump\n8 quit\n9 dump\n",
                    &out, &error),
            0)
      << error;
  // Each dump is one line, so the dumps of frames 0 and 6 fill two lines, and a third could only
  // come from frame 9, after the quit in frame 8.
  std::istringstream lines(out);
  std::string first, second, extra;
  std::getline(lines, first);
  std::getline(lines, second);
  EXPECT_FALSE(std::getline(lines, extra)) << "nothing runs after quit";
  EXPECT_NE(first.find("\"frame\":0,\"game_state\":1,"), std::string::npos) << first;
  EXPECT_NE(first.find("\"menu_item\":1,"), std::string::npos) << first;
  EXPECT_NE(second.find("\"menu_item\":3,"), std::string::npos) << second;
  EXPECT_EQ(second.find("\"p1\""), std::string::npos) << "no players before a match";
}

}  // namespace
