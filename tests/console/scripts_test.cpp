// exec: script files, nesting, the depth limit and the names it refuses.
#include "console_fixture.h"
#include "platform/text_codec.h"

namespace console_test {
namespace {

using platform::Cp1251;

TEST(SplitScriptLines, EndsAtCrLfCrOrLf) {
  using Lines = std::vector<std::string>;
  EXPECT_EQ(console::SplitScriptLines(""), Lines{});
  EXPECT_EQ(console::SplitScriptLines("a"), Lines{"a"});
  EXPECT_EQ(console::SplitScriptLines("a\r\n"), Lines{"a"});
  EXPECT_EQ(console::SplitScriptLines("a\r\nb\rc\nd"), (Lines{"a", "b", "c", "d"}));
  EXPECT_EQ(console::SplitScriptLines("a\r\n\r\n\n"), (Lines{"a", "", ""}));
  EXPECT_EQ(console::SplitScriptLines("\n\r"), (Lines{"", ""}));  // LF then a lone CR
  EXPECT_EQ(console::SplitScriptLines(std::string("x\0y\n", 4)), Lines{std::string("x\0y", 3)});
}

TEST_F(ConsoleTest, ScriptLinesRunWithAPromptInFront) {
  dir.Write("setup.cfg", "fraglimit 7\r\n\r\nP1NAME Ace\r\nfraglimit");
  const std::vector<std::string> out = Run("exec SETUP");
  EXPECT_EQ(out, (std::vector<std::string>{"]exec setup", "]fraglimit 7", "]", "]p1name ace",
                                           "]fraglimit", "fraglimit=7"}));
  EXPECT_EQ(g->settings.p1name, "Ace");
  EXPECT_EQ(console::EditOf(*g).CommandHistory.back(), "fraglimit");
  EXPECT_EQ(console::EditOf(*g).CommandHistory.size(), 6u);
}

TEST_F(ConsoleTest, InnerScriptRunsInPlaceThenTheOuterContinues) {
  dir.Write("outer.cfg", "p1name first\nexec inner\np1name last\n");
  dir.Write("inner.cfg", "p2name inner\nfraglimit 3\n");
  EXPECT_EQ(Run("exec outer"),
            (std::vector<std::string>{"]exec outer", "]p1name first", "]exec inner",
                                      "]p2name inner", "]fraglimit 3", "]p1name last"}));
  EXPECT_EQ(g->settings.p1name, "last");
  EXPECT_EQ(g->console.exec_depth, 0);
}

size_t CountLinesStartingWith(const std::vector<std::string>& lines, const std::string& prefix) {
  size_t n = 0;
  for (const std::string& line : lines) n += line.compare(0, prefix.size(), prefix) == 0;
  return n;
}

// Only the exec that goes too deep is refused; every script around it goes
// on with its next line, config.cfg included.
TEST_F(ConsoleTest, TooDeepAnExecIsRefusedAndTheOuterScriptsGoOn) {
  dir.Write("loop.cfg", "exec loop\nfraglimit 5\n");
  dir.Write("config.cfg", "p1name Before\nexec loop\np2name After\n");
  const std::vector<std::string> out = Run("exec config");
  // config.cfg is the first level, so the loop runs 15 levels deep.
  EXPECT_EQ(CountLinesStartingWith(out, "]exec loop"),
            static_cast<size_t>(console::kMaxScriptDepth));
  EXPECT_EQ(CountLinesStartingWith(out, "exec loop: "), 1u);
  // Every level below the refused one finishes its own lines.
  EXPECT_EQ(CountLinesStartingWith(out, "]fraglimit 5"),
            static_cast<size_t>(console::kMaxScriptDepth) - 1);
  EXPECT_EQ(g->settings.p1name, "Before");
  EXPECT_EQ(g->settings.p2name, "After");
  EXPECT_EQ(g->console.exec_depth, 0);
}

// A script that runs itself several times would run 3^16 lines within the
// depth limit: the line bound stops every running script, once.
TEST_F(ConsoleTest, SelfRunningScriptsStopAtTheLineBound) {
  dir.Write("loop.cfg", "fraglimit 1\nexec loop\nexec loop\nexec loop\n");
  const std::vector<std::string> out = Run("exec loop");
  EXPECT_LE(out.size(), static_cast<size_t>(2 * console::kMaxScriptLines));
  EXPECT_GE(CountLinesStartingWith(out, "]exec loop"),
            static_cast<size_t>(console::kMaxScriptDepth));
  size_t stops = 0;
  for (const std::string& line : out)
    stops += line.find(Cp1251("выполнение скриптов остановлено")) != std::string::npos;
  EXPECT_EQ(stops, 1u);
  EXPECT_EQ(g->console.exec_depth, 0);
  // The game goes on, and scripts run again afterwards.
  dir.Write("after.cfg", "timelimit 4\n");
  Run("exec after");
  EXPECT_EQ(g->settings.timelimit, 4);
  EXPECT_EQ(console::EditOf(*g).InputLine, "]");
}

TEST_F(ConsoleTest, ScriptsRunningEachOtherStopToo) {
  dir.Write("ping.cfg", "exec pong\nexec pong\n");
  dir.Write("pong.cfg", "exec ping\nexec ping\n");
  const std::vector<std::string> out = Run("exec ping");
  EXPECT_LE(out.size(), static_cast<size_t>(2 * console::kMaxScriptLines));
  EXPECT_EQ(g->console.exec_depth, 0);
  EXPECT_FALSE(g->console.scripts_abandoned);
}

// exec lowers its argument; the file is found whatever its letter case.
TEST_F(ConsoleTest, ScriptsAreFoundWithoutRegardToCase) {
  dir.Write("MyKeys.cfg", "fraglimit 8\n");
  dir.Write("ALLCAPS.CFG", "timelimit 6\n");
  Run("exec MyKeys");
  Run("exec allcaps");
  EXPECT_EQ(g->settings.fraglimit, 8);
  EXPECT_EQ(g->settings.timelimit, 6);
}

// Editors save UTF-8 today, older scripts are Windows-1251: both set the
// same name, kept as the game keeps its texts.
TEST_F(ConsoleTest, UtfEightAndWindows1251ScriptsSetTheSameName) {
  const std::string utf8 =
      "p1name \xD0\x92\xD0\xB0\xD1\x81\xD1\x8F\r\np2name \xC3\xA9t\xC3\xA9\r\n";
  const struct {
    const char* encoding;
    std::string text;
    std::string p2name;  // Windows-1251 has no é: it becomes '?'
  } cases[] = {
      {"UTF-8", utf8, "?t?"},
      {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + utf8, "?t?"},
      {"Windows-1251", platform::Cp1251("p1name Вася\r\np2name Петя\r\n"),
       platform::Cp1251("Петя")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.encoding);
    g->settings.p1name = g->settings.p2name = "";
    dir.Write("names.cfg", c.text);
    Run("exec names");
    EXPECT_EQ(g->settings.p1name, platform::Cp1251("Вася"));
    EXPECT_EQ(g->settings.p2name, c.p2name);
  }
}

// A name with dots inside is a plain name; only ".." itself leaves.
TEST_F(ConsoleTest, DotsInsideAScriptNameAreFine) {
  dir.Write("final..round.cfg", "fraglimit 9\n");
  Run("exec final..round");
  EXPECT_EQ(g->settings.fraglimit, 9);
}

TEST_F(ConsoleTest, NamesThatLeaveTheDataFolderRunNothing) {
  // A script beside baseru/ and one in a subfolder: neither may run.
  std::ofstream(dir.Root() + "/outside.cfg") << "fraglimit 9\n";
  fs::create_directories(dir.Path("sub"));
  dir.Write("sub/inside.cfg", "fraglimit 9\n");
  for (const char* name : {"../outside", "..\\outside", "sub/inside", "sub\\inside", ".."}) {
    EXPECT_EQ(Run(std::string("exec ") + name).size(), 1u) << name;
  }
  // A NUL would cut the path short of ".cfg" and reach the file "nul".
  dir.Write("nul", "fraglimit 9\n");
  EXPECT_EQ(Run(std::string("exec nul\0x", 10)).size(), 1u);
  EXPECT_EQ(g->settings.fraglimit, 0);
}

TEST_F(ConsoleTest, AFolderNamedLikeAScriptIsNoScript) {
  fs::create_directories(dir.Path("odd.cfg"));
  EXPECT_EQ(Run("exec odd").size(), 1u);
}

TEST_F(ConsoleTest, BinaryScriptRunsWithoutHarm) {
  std::string noise;
  for (int i = 0; i < 4096; ++i) noise += static_cast<char>((i * 37 + 11) % 256);
  noise += "\nfraglimit 12\n" + std::string(200000, 'x') + "\n";
  dir.Write("noise.cfg", noise);
  Run("exec noise");
  EXPECT_EQ(g->settings.fraglimit, 12);
  EXPECT_EQ(g->console.ConsoleLines.back(), "]" + std::string(200000, 'x'));
}

}  // namespace
}  // namespace console_test
