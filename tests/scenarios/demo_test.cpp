// A demo recorded from the menus and replayed from the replay menu: the
// replay shows the recorded match frame by frame and ends with its score.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "scenario_support.h"

namespace {

using namespace scenario;

constexpr int64_t kLiveStart = 7;      // Enter on "start"
constexpr int64_t kReplayStart = 160;  // Enter on the replay menu's "start"

std::string RecordAndReplayScript() {
  // New-game menu: frag limit 2, recording "duel", start.
  std::string s = Tap(0, kEnter);
  s += Taps(1, kDown, 2) + Tap(1, '2');
  s += Tap(2, kDown);
  s += TypeText(3, "duel");
  s += Taps(kLiveStart, kDown, 3) + Tap(kLiveStart, kEnter);
  // The match: two rail kills by player 1, some walking and turning.
  s += Line(8, "place 1 60 395 90") + Line(8, "place 2 500 395 270");
  s += Line(8, "set 1 weapon 8") + Line(8, "set 1 owned8 1") + Line(8, "set 1 ammo8 5");
  s += Line(9, "key 74 down") + Line(10, "key 74 up");
  s += Line(20, "key 87 down") + Line(30, "key 87 up");
  s += Line(30, "key 72 down") + Line(33, "key 72 up");
  s += Line(140, "place 1 60 395 90") + Line(140, "place 2 500 395 270") +
       Line(140, "set 2 armor 0");
  s += Line(141, "key 74 down") + Line(142, "key 74 up");
  // After the limit: Esc to the main menu, row 3 (replay), then "start".
  s += Tap(150, kEsc);
  s += Taps(151, kDown, 2) + Tap(151, kEnter);
  s += Taps(kReplayStart, kDown, 6) + Tap(kReplayStart, kEnter);
  // A dump at the start of every frame, before the frame's events, so that
  // it shows what the previous frame left.
  std::multimap<int64_t, std::string> events;
  for (int64_t f = kLiveStart; f <= kReplayStart + 200; ++f)
    events.emplace(f, std::to_string(f) + " dump");
  std::istringstream lines(s);
  for (std::string line; std::getline(lines, line);) events.emplace(std::stoll(line), line);
  std::string script;
  for (const auto& [frame, line] : events) script += line + "\n";
  return script;
}

TEST(Demo, RecordedFromTheMenusAndReplayedFromTheReplayMenu) {
  ScenarioGame game;
  RunResult run = game.Play(RecordAndReplayScript());

  // Live: started from the menu, ended by the frag limit.
  const Dump& started = run.At(kLiveStart + 1);
  EXPECT_EQ(started["game_state"], game::gsMatch);
  EXPECT_EQ(started["replaying"], 0);
  EXPECT_EQ(started["match_frames"], 1);
  const Dump& ended = run.At(150);
  EXPECT_EQ(ended["game_state"], game::gsStatistics);
  EXPECT_EQ(ended["frags1"], 2);
  EXPECT_EQ(ended["deaths2"], 2);
  EXPECT_TRUE(std::filesystem::exists(game.Dir().Path("demos/duel.kdm")));
  EXPECT_GT(std::filesystem::file_size(game.Dir().Path("demos/duel.kdm")), 336u);
  EXPECT_EQ(run.At(151)["game_state"], game::gsMainMenu);
  EXPECT_EQ(run.At(152)["game_state"], game::gsReplayMenu);
  EXPECT_EQ(run.At(152)["menu_item"], 1);

  // Replay: every recorded frame shows the same players and score.
  std::map<int64_t, const Dump*> live, replay;
  for (const Dump& d : run.dumps) {
    if (d["game_state"] != game::gsMatch) continue;
    (d["replaying"] ? replay : live)[d["match_frames"]] = &d;
  }
  ASSERT_GT(live.size(), 130u);
  ASSERT_GT(replay.size(), 130u);
  int compared = 0;
  for (const auto& [clock, rec] : live) {
    auto found = replay.find(clock);
    if (found == replay.end()) continue;
    const Dump& rep = *found->second;
    SCOPED_TRACE("match frame " + std::to_string(clock));
    for (const char* key : {"frags1", "frags2", "deaths1", "deaths2"})
      EXPECT_EQ(rep[key], (*rec)[key]) << key;
    for (int n = 1; n <= 2; ++n) {
      EXPECT_EQ(rep.PI(n, "alive"), rec->PI(n, "alive"));
      EXPECT_NEAR(rep.P(n, "x"), rec->P(n, "x"), 0.5);
      EXPECT_NEAR(rep.P(n, "y"), rec->P(n, "y"), 0.5);
      EXPECT_EQ(rep.PI(n, "angle"), rec->PI(n, "angle"));
    }
    ++compared;
  }
  EXPECT_GT(compared, 130);

  // It ends like the match did, on the statistics screen, in the frame
  // after the last record, and on the same score: that frame finds the end
  // of the file and must not apply the last record's frag a second time.
  const Dump* replay_end = nullptr;
  for (const Dump& d : run.dumps)
    if (d["frame"] > kReplayStart && d["game_state"] == game::gsStatistics) {
      replay_end = &d;
      break;
    }
  ASSERT_NE(replay_end, nullptr) << run.Last().Json();
  EXPECT_EQ((*replay_end)["match_frames"], live.rbegin()->first + 1);
  EXPECT_EQ((*replay_end)["match_active"], 0);
  EXPECT_EQ((*replay_end)["frags1"], 2);
  EXPECT_EQ((*replay_end)["frags2"], 0);
  EXPECT_EQ((*replay_end)["deaths2"], 2);
  EXPECT_EQ((*replay_end)["deaths1"], 0);
}

// A bot match recorded and replayed: the replay runs the bot's recorded
// shots at the bot's point of the frame and its pick-ups again, so the
// bot's weapon and ammunition follow the live match frame by frame.
TEST(Demo, ABotMatchReplaysFrameByFrame) {
  constexpr int64_t kStop = 1500, kReplay = 1503, kEnd = 3100;
  std::string s = Tap(0, kEnter) + Taps(1, kDown, 3) + TypeText(2, "bot");
  s += Taps(5, kDown, 1) + Tap(5, kEnter);                // player 1's menu
  s += Taps(6, kDown, 4) + Tap(6, kLeft) + Tap(6, kEsc);  // bot on
  s += Taps(7, kDown, 2) + Tap(7, kEnter);                // start
  s += Line(kStop, "console stoprecord") + Tap(kStop + 1, kEsc);
  s += Taps(kStop + 2, kDown, 2) + Tap(kStop + 2, kEnter);
  s += Taps(kReplay, kDown, 6) + Tap(kReplay, kEnter);
  std::multimap<int64_t, std::string> events;
  for (int64_t f = 8; f <= kEnd; ++f) events.emplace(f, std::to_string(f) + " dump");
  std::istringstream lines(s);
  for (std::string line; std::getline(lines, line);) events.emplace(std::stoll(line), line);
  std::string script;
  for (const auto& [frame, line] : events) script += line + "\n";

  ScenarioGame game;
  RunResult run = game.Play(script, 7);
  std::map<int64_t, const Dump*> live, replay;
  for (const Dump& d : run.dumps) {
    if (d["game_state"] != game::gsMatch) continue;
    (d["replaying"] ? replay : live)[d["match_frames"]] = &d;
  }
  ASSERT_GT(live.size(), 1400u);
  ASSERT_GT(replay.size(), 1400u);
  const Dump& live_end = *live.rbegin()->second;
  EXPECT_GT(live_end["frags1"], 0) << "the bot scored nothing: a weak recording";
  // The frame after "stoprecord" ran live but was not recorded.
  EXPECT_EQ(replay.size() + 1, live.size());
  for (const auto& [clock, rec] : live) {
    auto found = replay.find(clock);
    if (clock == live.rbegin()->first) break;
    ASSERT_NE(found, replay.end()) << "match frame " << clock << " was not replayed";
    const Dump& rep = *found->second;
    SCOPED_TRACE("match frame " + std::to_string(clock));
    for (const char* key : {"frags1", "frags2", "deaths1", "deaths2"})
      ASSERT_EQ(rep[key], (*rec)[key]) << key;
    for (int n = 1; n <= 2; ++n) {
      ASSERT_EQ(rep.PI(n, "alive"), rec->PI(n, "alive"));
      ASSERT_NEAR(rep.P(n, "x"), rec->P(n, "x"), 0.5);  // records hold whole pixels
      ASSERT_NEAR(rep.P(n, "y"), rec->P(n, "y"), 0.5);
    }
    ASSERT_EQ(rep.PI(1, "current_weapon"), rec->PI(1, "current_weapon"));
    for (int k = 0; k < 10; ++k)
      ASSERT_EQ(rep.PA(1, "ammo", k), rec->PA(1, "ammo", k)) << "ammo" << k;
  }
  EXPECT_EQ(run.Last()["game_state"], game::gsStatistics)
      << "the replay did not end at its file's end";
}

}  // namespace
