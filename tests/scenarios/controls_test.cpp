// The held controls and the mouse through the whole game: player 1's keys
// (turn, strafe, forward and back together), player 2's mouse turn and
// right-button weapon change.
#include <gtest/gtest.h>

#include "scenario_support.h"

namespace {

using namespace scenario;

struct Control {
  const char* name;
  std::vector<std::string> setup;  // events of frame 1, after the placing
  std::vector<std::string> input;  // events of frame 2 (held keys are released at 3)
  int player;
  double x, y;
  int angle, weapon, fire_delay;  // after frame 2
};
void PrintTo(const Control& c, std::ostream* os) { *os << c.name; }

class Controls : public ::testing::TestWithParam<Control> {};

TEST_P(Controls, OneFrameOfInput) {
  const Control& c = GetParam();
  ScenarioGame game;
  std::string s =
      Line(0, "start arena.kmp") + Line(1, "place 1 60 395 90") + Line(1, "place 2 500 395 270");
  for (const std::string& e : c.setup) s += Line(1, e);
  for (const std::string& e : c.input) s += Line(2, e);
  for (const std::string& e : c.input)
    if (e.rfind("key ", 0) == 0 && e.find(" down") != std::string::npos)
      s += Line(3, e.substr(0, e.size() - 5) + " up");
  s += Line(3, "dump");
  RunResult run = game.Play(s);
  const Dump& d = run.At(3);
  EXPECT_DOUBLE_EQ(d.P(c.player, "x"), c.x);
  EXPECT_DOUBLE_EQ(d.P(c.player, "y"), c.y);
  EXPECT_EQ(d.PI(c.player, "angle"), c.angle);
  EXPECT_EQ(d.PI(c.player, "current_weapon"), c.weapon);
  EXPECT_EQ(d.PI(c.player, "fire_delay"), c.fire_delay);
}

INSTANTIATE_TEST_SUITE_P(
    BothPlayers, Controls,
    ::testing::Values(
        // ksensitivity 5 from the test configuration.
        Control{"p1_turn_left", {}, {"key 72 down"}, 1, 60, 395, 85, 0, 0},
        Control{"p1_forward", {}, {"key 87 down"}, 1, 64, 395, 90, 0, 0},
        Control{"p1_forward_and_back_walk_back",
                {},
                {"key 87 down", "key 83 down"},
                1,
                56,
                395,
                90,
                0,
                0},
        Control{"p1_step_left", {}, {"key 65 down"}, 1, 60, 393, 90, 0, 0},
        Control{"p1_step_right", {}, {"key 68 down"}, 1, 60, 397, 90, 0, 0},
        Control{"p1_next_weapon",
                {"set 1 owned3 1", "set 1 ammo3 5"},
                {"key 85 down"},
                1,
                60,
                395,
                90,
                3,
                26},
        Control{"p2_forward", {}, {"key 38 down"}, 2, 496, 395, 270, 0, 0},
        // msensitivity 10: 60 pixels of mouse turn by 60 div 6 degrees.
        Control{"p2_mouse_turn", {}, {"mouse move 60 0"}, 2, 500, 395, 280, 0, 0},
        Control{"p2_mouse_turn_small", {}, {"mouse move 5 0"}, 2, 500, 395, 270, 0, 0},
        Control{"p2_right_button",
                {"set 2 owned6 1", "set 2 ammo6 5"},
                {"mouse right down", "mouse right up"},
                2,
                500,
                395,
                270,
                6,
                26},
        Control{"p2_step_right", {}, {"key 39 down"}, 2, 500, 393, 270, 0, 0}),
    [](const ::testing::TestParamInfo<Control>& info) { return std::string(info.param.name); });

}  // namespace
