// The console and the configuration end to end: settings typed in the
// console during a match act at once, are written to config.cfg at quit,
// and act again in the next run of the same game folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "scenario_support.h"

namespace {

using namespace scenario;

constexpr int kF = 70, kJ = 74, kH = 72;

std::vector<std::string> CrLfLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  EXPECT_EQ(start, text.size()) << "text after the last CR LF";
  for (const std::string& line : lines)
    EXPECT_EQ(line.find('\n'), std::string::npos) << "a bare LF";
  return lines;
}

bool Contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Types a command in the open console and confirms it with Enter.
std::string Command(int64_t* frame, const std::string& text) {
  std::string s = TypeText(*frame, text, frame);
  s += Tap((*frame)++, kEnter);
  return s;
}

// A one-frame hold of a key at `frame`.
std::string Hold(int64_t frame, int vk) {
  return Line(frame, "key " + std::to_string(vk) + " down") +
         Line(frame + 1, "key " + std::to_string(vk) + " up");
}

TEST(ConsoleConfig, TypedSettingsActNowAndAfterARestart) {
  ScenarioGame game;

  // First run: open the console in a match and type four settings.
  std::string s =
      Line(0, "start arena.kmp") + Line(1, "place 1 60 395 90") + Line(1, "place 2 500 395 270");
  s += Tap(2, kTilde) + Line(3, "dump");
  int64_t f = 3;
  s += Command(&f, "p1name Petya");
  s += Command(&f, "fraglimit 2");
  s += Command(&f, "bind f p1fire");
  s += Command(&f, "ksensitivity 9");
  s += Line(f, "dump");
  s += Tap(f, kTilde);
  const int64_t back = f + 1;
  s += Line(back, "dump");
  s += Hold(back, kH) + Line(back + 2, "dump");      // turns by the new step
  s += Hold(back + 2, kJ) + Line(back + 4, "dump");  // J no longer fires
  s += Hold(back + 4, kF) + Line(back + 6, "dump");  // F does
  f = back + 6;
  s += Tap(f++, kTilde);
  s += Command(&f, "quit");
  s += Line(f + 5, "dump");
  RunResult first = game.Play(s);

  const Dump& opened = first.At(3);
  EXPECT_EQ(opened["game_state"], game::gsConsole);
  const int64_t frozen = opened["match_frames"];
  EXPECT_EQ(first.At(back - 1)["game_state"], game::gsConsole);
  EXPECT_EQ(first.At(back - 1)["match_frames"], frozen) << "the match ran under the console";
  EXPECT_EQ(first.At(back)["match_frames"], frozen + 1);
  EXPECT_EQ(first.At(back)["game_state"], game::gsMatch);
  EXPECT_EQ(first.At(back + 2).PI(1, "angle"), 81);
  EXPECT_EQ(first.At(back + 4).PA(1, "ammo", 0), 999);
  EXPECT_EQ(first.At(back + 6).PA(1, "ammo", 0), 998);
  EXPECT_LT(first.Last()["frame"], f + 5) << "quit did not end the run";

  const std::vector<std::string> config = CrLfLines(game.Dir().Read("config.cfg"));
  ASSERT_EQ(config.size(), 32u);
  EXPECT_EQ(config[27], "sharedview 0") << "the added settings follow the 27 old lines";
  EXPECT_EQ(config[30], "netport 0");
  EXPECT_EQ(config.back(), "matchclock 0") << "the match clock's line comes last";
  EXPECT_TRUE(Contains(config, "bind F p1fire"));
  EXPECT_TRUE(Contains(config, "p1name Petya"));
  EXPECT_TRUE(Contains(config, "fraglimit 2"));
  EXPECT_TRUE(Contains(config, "ksensitivity 9"));
  EXPECT_FALSE(Contains(config, "bind J p1fire"));

  const std::vector<std::string> log = CrLfLines(game.Dir().Read("conlog.txt"));
  for (const char* echo :
       {"]p1name petya", "]fraglimit 2", "]bind f p1fire", "]ksensitivity 9", "]quit"})
    EXPECT_TRUE(Contains(log, echo)) << echo;
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "]stoprecord");

  // Second run in the same folder: the script brings everything back.
  std::string s2 =
      Line(0, "start arena.kmp") + Line(1, "place 1 60 395 90") + Line(1, "place 2 500 395 270");
  s2 += Line(1, "set 1 weapon 8") + Line(1, "set 1 owned8 1") + Line(1, "set 1 ammo8 5");
  s2 += Hold(2, kJ) + Line(4, "dump");
  s2 += Hold(4, kF) + Line(6, "dump");
  s2 += Hold(6, kH) + Line(8, "dump");
  // The victim is back after 120 frames (maybe with armour picked up at
  // its spawn point) and the railgun ready again.
  s2 += Line(140, "place 1 60 395 90") + Line(140, "place 2 500 395 270") +
        Line(140, "set 2 armor 0");
  s2 += Line(140, "dump") + Hold(141, kF) + Line(142, "dump") + Line(143, "dump");
  std::string p1name;
  RunResult second = game.Play(s2, 1, -1, [&](game::TGameform& g) { p1name = g.settings.p1name; });

  EXPECT_EQ(p1name, "Petya");
  EXPECT_EQ(second.At(4).PA(1, "ammo", 8), 5) << "J still fires";
  EXPECT_EQ(second.At(6).PA(1, "ammo", 8), 4) << "F does not fire";
  EXPECT_EQ(second.At(6)["frags1"], 1);
  EXPECT_EQ(second.At(8).PI(1, "angle"), 81);
  // The first frag did not end the match; the second one does.
  EXPECT_EQ(second.At(140)["game_state"], game::gsMatch);
  EXPECT_EQ(second.At(140).PI(2, "alive"), 1);
  EXPECT_EQ(second.At(142)["frags1"], 2);
  EXPECT_EQ(second.At(142)["game_state"], game::gsMatch);
  EXPECT_EQ(second.At(143)["game_state"], game::gsStatistics);
}

// F4 runs slow.cfg during a match (and only then); its lines act like
// typed ones.
TEST(ConsoleConfig, F4RunsTheSlowScriptInAMatch) {
  constexpr int kF4 = 115;
  ScenarioGame game;
  game.Dir().Write("slow.cfg", "ksensitivity 2\r\nexec inner\r\nfraglimit 7\r\n");
  game.Dir().Write("inner.cfg", "p1name Slowpoke\r\n");
  std::string s = Tap(0, kF4);  // in the main menu: nothing
  s += Line(1, "start arena.kmp") + Line(2, "place 1 60 395 90");
  s += Hold(3, kH) + Line(5, "dump");
  s += Tap(5, kF4) + Hold(6, kH) + Line(8, "dump") + Line(8, "quit");
  RunResult run = game.Play(s);
  EXPECT_EQ(run.At(5).PI(1, "angle"), 85);
  EXPECT_EQ(run.At(8).PI(1, "angle"), 83);
  const std::vector<std::string> config = CrLfLines(game.Dir().Read("config.cfg"));
  EXPECT_TRUE(Contains(config, "p1name Slowpoke"));
  EXPECT_TRUE(Contains(config, "fraglimit 7"));
  EXPECT_TRUE(Contains(config, "ksensitivity 2"));
  const std::vector<std::string> log = CrLfLines(game.Dir().Read("conlog.txt"));
  EXPECT_EQ(std::count(log.begin(), log.end(), "]exec slow"), 1)
      << "F4 outside a match ran the script";
}

}  // namespace
