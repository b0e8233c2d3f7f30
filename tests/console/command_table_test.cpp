// The command table as start-up leaves it: every command, the console's own,
// the settings' and the network's, is there once, with a help line and
// something that runs it.
#include <set>
#include <string>

#include "console/commands.h"
#include "console_fixture.h"

namespace console_test {
namespace {

TEST_F(ConsoleTest, EveryCommandIsListedOnceWithAHelpLineAndAHandler) {
  std::set<std::string> names;
  const std::vector<console::CommandHelp> list = console::CommandList();
  for (const console::CommandHelp& c : list) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(c.name.empty());
    EXPECT_TRUE(names.insert(c.name).second) << "listed twice";
    EXPECT_FALSE(c.help.empty()) << "no help line";
    EXPECT_TRUE(c.runs) << "nothing runs it";
  }
  // Registering again, as a second game's start-up does, adds nothing.
  net::InstallHooks(*g);
  EXPECT_EQ(console::CommandList().size(), list.size());
  // Every setting row is a command.
  for (const game::SettingRow& row : game::SettingRows()) EXPECT_EQ(names.count(row.name), 1u);
}

}  // namespace
}  // namespace console_test
