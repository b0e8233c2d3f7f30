// `help`: every command of the table on a line of its own with what it
// means, and nothing else changed by asking.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "console/config_file.h"
#include "console_fixture.h"
#include "platform/text_codec.h"

namespace console_test {
namespace {

// Takes the generated config script and the game state before `help` runs, then compares both
// after a second run, so a setting that reaches the script cannot change unnoticed.
TEST_F(ConsoleTest, HelpListsEveryCommandWithItsMeaning) {
  const std::vector<std::string> script_before = console::BuildConfigScript(*g);
  const uint16_t state_before = g->GameState;
  const std::vector<std::string> output = Run("help");
  // Stops the test here if the answer is too short, because output[0] is read next and the loop
  // needs at least one command line.
  ASSERT_GE(output.size(), 2u);
  EXPECT_EQ(output[0], "]help");

  std::set<std::string> listed;
  for (size_t i = 1; i < output.size(); ++i) {
    const std::string& line = output[i];
    // The first " - " ends the name: in "hudshadow - ..." it is found at 9, so characters 0 to 8
    // are the name.
    const size_t dash = line.find(" - ");
    ASSERT_NE(dash, std::string::npos) << line;
    EXPECT_GT(line.size(), dash + 3) << "no meaning: " << line;
    EXPECT_TRUE(listed.insert(line.substr(0, dash)).second) << "listed twice: " << line;
  }
  // Only these names are required. A further command in the answer passes as long as its line is
  // well formed.
  for (const char* name :
       {"quit",      "bg",         "p1name",   "fraglimit",     "timelimit",  "gameinfo",
        "giveall",   "exec",       "sound",    "bind",          "p1model",    "bgcolor",
        "p1bot",     "stoprecord", "maxfps",   "gameinfocolor", "cameratype", "sharedview",
        "hudshadow", "netaddress", "netport",  "help",          "host",       "connect",
        "spectate",  "disconnect", "netstatus"})
    EXPECT_EQ(listed.count(name), 1u) << name;
  EXPECT_NE(std::find(output.begin(), output.end(),
                      "hudshadow - " +
                          platform::Cp1251(
                              "подложка под надписями матча, чтобы читались на любом фоне (1/0)")),
            output.end());

  // Asking again answers the same and changes nothing.
  EXPECT_EQ(Run("help"), output);
  EXPECT_EQ(console::BuildConfigScript(*g), script_before);
  EXPECT_EQ(g->GameState, state_before);
}

}  // namespace
}  // namespace console_test
