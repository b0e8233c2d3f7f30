// A player's command is the one shape controls take: the same command
// reaches the world alike whether the keys and mouse make it, a headless
// driver feeds it to the match frame, or it crosses the network's wire
// form.  And the mouse-turn rule is one rule for the live game and a
// network client.
#include <gtest/gtest.h>

#include <vector>

#include "game/controls.h"
#include "game/match_frame.h"
#include "game/player_command.h"
#include "net/command_wire.h"
#include "players_fixture.h"

namespace {

using game::FrameCommands;
using game::PlayerCommand;

// Player 1's and player 2's keys, in the order of the input states 0..11.
constexpr int kUp = 38, kDown = 40, kLeft = 37, kRight = 39;
constexpr int kW = 87, kS = 83, kH = 72, kK = 75, kU = 85, kJ = 74, kA = 65, kD = 68;

class CommandsTest : public players_test::PlayersTest {
 protected:
  CommandsTest() {
    const int keys[] = {kUp, kDown, kLeft, kRight, kW, kH, kS, kK, kU, kJ, kA, kD};
    for (int s = 0; s < 12; ++s) g.KeyAssignment[s][0] = static_cast<uint16_t>(keys[s]);
    g.settings.ksensitivity = 5;
    g.settings.msensitivity = 10;
    g.settings.p1bot = 0;
    g.settings.gameinfo = 0;
    g.GameState = game::gsMatch;
    g.MatchActive = 1;
  }

  void Start() {
    Place(1, 100, 300, 0);
    Place(2, 400, 300, 180);
  }

  // What the world says about both players.
  struct Snapshot {
    double x1, y1, x2, y2;
    int angle1, angle2, weapon1, weapon2;
    bool operator==(const Snapshot& o) const {
      return x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2 && angle1 == o.angle1 &&
             angle2 == o.angle2 && weapon1 == o.weapon1 && weapon2 == o.weapon2;
    }
  };
  Snapshot Take() const {
    const world::Tplayer& a = *g.world.Player(1);
    const world::Tplayer& b = *g.world.Player(2);
    return {a.x,
            a.y,
            b.x,
            b.y,
            static_cast<int>(a.Angle),
            static_cast<int>(b.Angle),
            static_cast<int>(a.CurrentWeapon),
            static_cast<int>(b.CurrentWeapon)};
  }

  game::NoDrawScreen screen;
};

// Player 1 walks and turns by keys, player 2 walks, steps and turns by
// the mouse; each frame a different mix.
struct Frame {
  std::vector<int> keys;
  int travel;  // player 2's mouse, pixels
};
const std::vector<Frame> kFrames = {
    {{kW}, 0},          {{kW, kH}, 12},     {{kW, kK, kUp}, -30},     {{kS}, 7},  {{kD, kLeft}, 0},
    {{kA, kRight}, 45}, {{kUp, kDown}, -6}, {{kW, kUp, kRight}, 100}, {{}, -100}, {{kS, kW}, 3},
};

// The command each frame's keys and travel stand for, written out.
FrameCommands CommandsOf(const Frame& f, int msensitivity) {
  FrameCommands c;
  auto held = [&](int key) {
    for (int k : f.keys)
      if (k == key) return true;
    return false;
  };
  PlayerCommand& a = c.player[1];
  a.forward = held(kW), a.back = held(kS), a.turn_left = held(kH), a.turn_right = held(kK);
  a.step_left = held(kA), a.step_right = held(kD);
  PlayerCommand& b = c.player[2];
  b.forward = held(kUp), b.back = held(kDown), b.step_left = held(kLeft);
  b.step_right = held(kRight);
  b.turn = game::MouseTurn(msensitivity, f.travel);
  return c;
}

TEST_F(CommandsTest, KeysFedCommandsAndTheWireFormMoveTheWorldAlike) {
  enum Driver { kKeys, kFed, kWire };
  std::vector<Snapshot> worlds[3];
  for (Driver driver : {kKeys, kFed, kWire}) {
    Start();
    for (const Frame& f : kFrames) {
      if (driver == kKeys) {
        for (int k : f.keys) backend.SetKey(k, true);
        backend.MoveMouse(f.travel);
        game::RunMatchFrame(g, screen);
        for (int k : f.keys) backend.SetKey(k, false);
      } else {
        FrameCommands c = CommandsOf(f, g.settings.msensitivity);
        if (driver == kWire) c.player[2] = net::ToCommand(net::ToInput(c.player[2]));
        game::RunMatchFrame(g, screen, &c);
      }
      worlds[driver].push_back(Take());
    }
  }
  ASSERT_EQ(worlds[kKeys].size(), kFrames.size());
  // The frames moved someone: the comparison is not of standing players.
  EXPECT_FALSE(worlds[kKeys].front() == worlds[kKeys].back());
  for (size_t i = 0; i < kFrames.size(); ++i) {
    EXPECT_TRUE(worlds[kFed][i] == worlds[kKeys][i]) << "fed, frame " << i;
    EXPECT_TRUE(worlds[kWire][i] == worlds[kKeys][i]) << "wire, frame " << i;
  }
}

TEST_F(CommandsTest, KeysAndMouseMakeTheCommandTheyStandFor) {
  for (const Frame& f : kFrames) {
    for (int k : f.keys) backend.SetKey(k, true);
    backend.MoveMouse(f.travel);
    game::UpdateInput(g);
    const FrameCommands made = game::LocalCommands(g);
    for (int k : f.keys) backend.SetKey(k, false);
    const FrameCommands want = CommandsOf(f, g.settings.msensitivity);
    EXPECT_TRUE(made.player[1] == want.player[1]);
    EXPECT_TRUE(made.player[2] == want.player[2]);
  }
}

// Sensitivity 1..15 by travels either way: the degrees turned, truncated
// toward zero, and the same degrees whether the live game turns player 2
// by its mouse or a client sends the turn over the wire.
TEST_F(CommandsTest, MouseTurnRuleIsSharedByTheLiveGameAndTheClient) {
  struct Case {
    int sensitivity, travel, degrees;
  } cases[] = {
      {15, 7, 7}, {15, -7, -7}, {10, 12, 2},   {10, -12, -2}, {10, 5, 0},
      {1, 30, 2}, {1, -31, -2}, {8, 800, 100}, {0, 20, 1},    {15, 400, 400},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(game::MouseTurn(c.sensitivity, c.travel), c.degrees)
        << c.sensitivity << " " << c.travel;
    g.settings.msensitivity = c.sensitivity;
    backend.MoveMouse(c.travel);
    game::UpdateInput(g);
    const PlayerCommand live = game::LocalCommands(g).player[2];
    EXPECT_EQ(live.turn, c.degrees);
    // The wire keeps the turn within one circle; the player faces the same
    // way either way.
    const PlayerCommand sent = net::ToCommand(net::ToInput(live));
    EXPECT_EQ(((sent.turn - live.turn) % 360 + 360) % 360, 0) << c.sensitivity << " " << c.travel;
  }
}

TEST_F(CommandsTest, WireFormCarriesEveryButtonAndThePresses) {
  PlayerCommand c;
  bool PlayerCommand::*buttons[] = {&PlayerCommand::forward, &PlayerCommand::back,
                                    &PlayerCommand::step_left, &PlayerCommand::step_right,
                                    &PlayerCommand::fire};
  for (bool PlayerCommand::*b : buttons) {
    PlayerCommand one;
    one.*b = true;
    one.turn = -45;
    one.weapon_presses = 2;
    EXPECT_TRUE(net::ToCommand(net::ToInput(one)) == one);
  }
  c.weapon_presses = 100;  // more than one input carries
  EXPECT_EQ(net::ToInput(c).presses, net::kMaxPressesPerInput);
}

}  // namespace
