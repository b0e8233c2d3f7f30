// Menus driven with keys only: a match set up and started from the main
// menu with a frag limit and the bot on, played by the bot against a
// player 2 who stands still, until the limit shows the statistics.
#include <gtest/gtest.h>

#include "scenario_support.h"

namespace {

using namespace scenario;

TEST(Menus, KeysAloneSetUpABotMatchThatEndsAtItsFragLimit) {
  ScenarioGame game;
  std::string s = Line(0, "dump");
  s += Tap(0, kEnter) + Line(1, "dump");                      // main menu row 1: new game
  s += Taps(1, kDown, 2) + Line(2, "dump");                   // frag-limit row
  s += Tap(2, '3') + Line(3, "dump");                         // frag limit 3
  s += Taps(3, kDown, 2) + Tap(3, kEnter) + Line(4, "dump");  // player 1's menu
  s += Taps(4, kDown, 4) + Tap(4, kLeft) + Line(5, "dump");   // bot row: on
  s += Tap(5, kEsc) + Line(6, "dump");                        // back on row "player 1"
  s += Taps(6, kDown, 2) + Tap(6, kEnter) + Line(7, "dump");  // start
  s += Line(7, "console giveall 1");
  s += Line(60, "dump");
  for (int64_t f = 100; f <= 1500; f += 20) s += Line(f, "dump");

  int menu_frag_limit_after_typing = -1;
  int64_t frames_seen = 0;
  RunResult run = game.Play(s, 1, -1, [&](game::TGameform& g) {
    if (++frames_seen == 3) menu_frag_limit_after_typing = g.settings.MenuFragLimit;
  });

  struct Step {
    int64_t frame;
    int game_state, menu_item;
  };
  const Step steps[] = {{0, game::gsMainMenu, 1},     {1, game::gsNewGame, 1},
                        {2, game::gsNewGame, 3},      {4, game::gsPlayer1Setup, 1},
                        {5, game::gsPlayer1Setup, 5}, {6, game::gsNewGame, 5},
                        {7, game::gsMatch, 1}};
  for (const Step& step : steps) {
    SCOPED_TRACE("frame " + std::to_string(step.frame));
    EXPECT_EQ(run.At(step.frame)["game_state"], step.game_state);
    EXPECT_EQ(run.At(step.frame)["menu_item"], step.menu_item);
  }
  EXPECT_EQ(menu_frag_limit_after_typing, 3);
  EXPECT_EQ(run.At(6)["match_active"], 0);
  EXPECT_EQ(run.At(7)["match_active"], 1);
  EXPECT_EQ(run.At(7)["frags1"], 0);

  // The bot walks on its own (no key of player 1 is ever pressed) and has
  // picked its best weapon, the railgun.
  const Dump& playing = run.At(60);
  EXPECT_NE(playing.P(1, "x") * 1000 + playing.P(1, "y"),
            run.At(7).P(1, "x") * 1000 + run.At(7).P(1, "y"));
  EXPECT_EQ(playing.PI(1, "current_weapon"), 8);

  // The match runs until the third frag and then stays on the statistics.
  const Dump* end = nullptr;
  for (const Dump& d : run.dumps) {
    if (d["frame"] <= 7) continue;
    if (d["game_state"] == game::gsMatch) {
      EXPECT_LT(d["frags1"], 3) << d.Json();
      EXPECT_EQ(d["match_active"], 1);
    } else if (!end) {
      end = &d;
    }
  }
  ASSERT_NE(end, nullptr) << "the bot did not reach the limit: " << run.Last().Json();
  EXPECT_EQ((*end)["game_state"], game::gsStatistics);
  EXPECT_EQ((*end)["match_active"], 0);
  EXPECT_EQ((*end)["frags1"], 3);
  EXPECT_EQ((*end)["deaths2"], 3);
  EXPECT_EQ((*end)["frags2"], 0);
  EXPECT_EQ((*end)["deaths1"], 0);
  EXPECT_EQ(run.Last()["match_frames"], (*end)["match_frames"])
      << "the match went on after its end";
}

// A key chosen on the key-binding screen drives the match: player 1's
// fire moves from J to F.
TEST(Menus, AKeyCapturedOnTheBindingScreenFiresInTheMatch) {
  ScenarioGame game;
  std::string s = Taps(0, kDown, 3) + Tap(0, kEnter) + Line(1, "dump");  // options (row 4)
  s += Taps(1, kDown, 2) + Tap(1, kEnter) + Line(2, "dump");             // keys (row 3)
  s += Taps(2, kDown, 6) + Tap(2, kEnter) + Line(3, "dump");             // row 7: fire, waiting
  s += Tap(3, 'F') + Line(4, "dump");                                    // captured
  s += Tap(4, kEsc) + Line(5, "dump") + Tap(5, kEsc) + Line(6, "dump");  // options, main menu
  s += Taps(6, kUp, 3) + Tap(6, kEnter);                                 // row 4 -> 1: new game
  s += Taps(7, kDown, 6) + Tap(7, kEnter) + Line(8, "dump");             // start
  s += Line(8, "place 1 60 395 90") + Line(8, "place 2 500 395 270");
  s += Line(9, "key 74 down") + Line(10, "key 74 up") + Line(11, "dump");
  s += Line(11, "key 70 down") + Line(12, "key 70 up") + Line(13, "dump");
  RunResult run = game.Play(s);
  EXPECT_EQ(run.At(1)["game_state"], game::gsOptions);
  EXPECT_EQ(run.At(2)["game_state"], game::gsKeys);
  EXPECT_EQ(run.At(3)["waiting_for_key"], 1);
  EXPECT_EQ(run.At(3)["menu_item"], 7);
  EXPECT_EQ(run.At(4)["waiting_for_key"], 0);
  EXPECT_EQ(run.At(4)["game_state"], game::gsKeys);
  EXPECT_EQ(run.At(5)["game_state"], game::gsOptions);
  EXPECT_EQ(run.At(5)["menu_item"], 3);
  EXPECT_EQ(run.At(6)["game_state"], game::gsMainMenu);
  EXPECT_EQ(run.At(6)["menu_item"], 4);
  EXPECT_EQ(run.At(8)["game_state"], game::gsMatch);
  EXPECT_EQ(run.At(11).PA(1, "ammo", 0), 999) << "J still fires";
  EXPECT_EQ(run.At(13).PA(1, "ammo", 0), 998) << "F does not fire";
}

}  // namespace
