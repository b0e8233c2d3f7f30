// The game's command line, as a table of what players and desktop entries
// type.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What a parsed line holds, as a short text: the flags that are set, then
// the values that are not defaults.
std::string Describe(const app::CommandLine& line) {
  // The parts come in this fixed order whatever the order of the arguments, which is why
  // FoldersWithEquals expects the window before the folders.
  std::string text;
  auto add = [&](const std::string& part) { text += (text.empty() ? "" : " ") + part; };
  if (line.help) add("help");
  if (line.version) add("version");
  if (line.full_screen) add("fullscreen");
  if (line.bit8) add("bit8");
  // 0 stands for a scale that was not given, so it is left out and an empty line is described as
  // "".
  if (line.window_scale != 0) add("window=" + std::to_string(line.window_scale));
  if (!line.base_dir.empty()) add("base=" + line.base_dir);
  if (!line.home_dir.empty()) add("home=" + line.home_dir);
  return text;
}

struct LineCase {
  const char* name;
  std::vector<std::string> args;
  const char* parsed;  // Describe() of the result, or "refused: <piece of the message>"
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in messages
// instead of the struct's raw bytes.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class ParseCommandLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(ParseCommandLine, ReadsOrRefuses) {
  const LineCase& c = GetParam();
  app::CommandLine line;
  // The 7 also tests accepted lines: "Nothing" expects an empty description, so a successful parse
  // must put the scale back to 0.
  line.window_scale = 7;  // a refused line leaves the result alone
  std::string error;
  const bool ok = app::ParseCommandLine(c.args, &line, &error);
  const std::string expected = c.parsed;
  const std::string refused = "refused: ";
  // rfind with position 0 can match only at the start, so this is a prefix test. The text after
  // the prefix is the piece to look for in the error.
  if (expected.rfind(refused, 0) == 0) {
    // ASSERT stops the case here, so an accepted line shows its description and the checks on the
    // error text are not reached.
    ASSERT_FALSE(ok) << Describe(line);
    // Only a piece of the message is compared, such as the option's name, so the wording around it
    // can change without breaking the table.
    EXPECT_NE(error.find(expected.substr(refused.size())), std::string::npos) << error;
    EXPECT_EQ(line.window_scale, 7);
  } else {
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(Describe(line), expected);
  }
}

// The function at the end turns each case's name into part of the test's name, so names must be
// unique and hold only letters, digits or underscores. The window cases test both sides of the
// upper limit, 16 accepted and 17 refused, and FolderLikeAnOption fixes that the word after
// --homedir is taken as the folder even when it looks like an option.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseCommandLine,
    ::testing::Values(
        // clang-format off
        LineCase{"Nothing", {}, ""},
        LineCase{"Help", {"--help"}, "help"},
        LineCase{"ShortHelp", {"-h"}, "help"},
        LineCase{"Version", {"--version"}, "version"},
        LineCase{"Bit8AnyCase", {"BiT8"}, "bit8"},
        LineCase{"Bit8AmongOthers", {"--fullscreen", "bit8", "--window", "2"}, "fullscreen bit8 window=2"},
        LineCase{"Folders", {"--basedir", "/opt/kb/baseru", "--homedir", "/tmp/h"}, "base=/opt/kb/baseru home=/tmp/h"},
        LineCase{"FoldersWithEquals", {"--basedir=/d", "--homedir=/h", "--window=3"}, "window=3 base=/d home=/h"},
        LineCase{"FolderWithSpaces", {"--homedir", "/tmp/my games"}, "home=/tmp/my games"},
        LineCase{"FolderLikeAnOption", {"--homedir", "--help"}, "home=--help"},
        LineCase{"LastFolderWins", {"--homedir", "/a", "--homedir", "/b"}, "home=/b"},
        LineCase{"LargestWindow", {"--window", "16"}, "window=16"},
        LineCase{"Unknown", {"--frobnicate"}, "refused: '--frobnicate'"},
        LineCase{"StrayWord", {"bit16"}, "refused: 'bit16'"},
        LineCase{"SingleDashFullScreen", {"-fullscreen"}, "refused: '-fullscreen'"},
        LineCase{"UnknownAfterGoodOnes", {"--fullscreen", "x"}, "refused: 'x'"},
        LineCase{"BaseDirWithoutFolder", {"--basedir"}, "refused: --basedir"},
        LineCase{"EmptyHomeDir", {"--homedir="}, "refused: --homedir"},
        LineCase{"WindowZero", {"--window", "0"}, "refused: --window"},
        LineCase{"WindowTooLarge", {"--window", "17"}, "refused: --window"},
        LineCase{"WindowNotANumber", {"--window", "2x"}, "refused: --window"},
        LineCase{"WindowNegative", {"--window", "-1"}, "refused: --window"},
        LineCase{"WindowMissing", {"--window"}, "refused: --window"},
        LineCase{"FlagWithValue", {"--fullscreen=yes"}, "refused: --fullscreen"}),
    // clang-format on
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST(CommandLineTexts, HelpNamesEveryOption) {
  const std::string help = app::HelpText();
  // The help must begin with the usage line, so the options looked for in the usage line below are
  // certain to be in the help as well.
  EXPECT_EQ(help.rfind(app::UsageLine(), 0), 0u);
  for (const char* option :
       {"--help", "--version", "--basedir", "--homedir", "--fullscreen", "--window", "bit8"})
    EXPECT_NE(app::UsageLine().find(option), std::string::npos) << option;
  // The comparison is exact, including the line break at the end, so a new version number has to
  // be entered here too.
  EXPECT_EQ(app::VersionText(), "klatsboy v0.03beta\n");
}

}  // namespace
