// A network client predicts its own player with the game's own motion run
// on a copy, against nothing but a copy of the map and of the other player
// (world::MotionContext).  Walking, side-steps, the walls, the map's edge
// and the other player, living or a corpse, must take that copy exactly
// where the live match frame takes the real player 2 for the same
// commands; a context that lost a wall, the other player or a picture
// count would part from the live game at the first collision.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "game/match_frame.h"
#include "game/player_command.h"
#include "game/world/collision.h"
#include "game/world/player.h"
#include "net/command_wire.h"
#include "net/prediction.h"
#include "players_fixture.h"

namespace {

using game::PlayerCommand;

constexpr int kWalkPatterns = 4;
constexpr int kDeathPatterns = 60;  // a corpse that blocks through every case

// Held buttons of player 2 for some frames, and its mouse turn each frame.
struct Hold {
  int frames;
  bool forward, back, step_left, step_right;
  int turn;
};

PlayerCommand CommandOf(const Hold& h) {
  PlayerCommand c;
  c.forward = h.forward;
  c.back = h.back;
  c.step_left = h.step_left;
  c.step_right = h.step_right;
  c.turn = h.turn;
  return c;
}

constexpr Hold Forward(int frames, int turn = 0) {
  return {frames, true, false, false, false, turn};
}
constexpr Hold Back(int frames) { return {frames, false, true, false, false, 0}; }
constexpr Hold StepLeft(int frames) { return {frames, false, false, true, false, 0}; }
constexpr Hold StepRight(int frames) { return {frames, false, false, false, true, 0}; }
constexpr Hold Idle(int frames, int turn = 0) { return {frames, false, false, false, false, turn}; }

// Player 1 as the case leaves him: alive and standing, a corpse whose
// death animation still runs, or one that burst.
enum class Other { kStanding, kCorpse, kBurst };

struct MotionCase {
  std::string name;
  double x2, y2;
  int angle2;
  double x1, y1;
  Other other;
  // Solid wall rectangles, inclusive.
  std::vector<std::vector<int>> walls;
  std::vector<Hold> holds;
  // The live player is stopped somewhere: he ends elsewhere than a run
  // against an empty context (no map, no other player) takes him.
  bool blocked;
};

// Angles: 0 faces up, 90 right; a step right goes along the angle itself
// (right at 0, down at 90), a step left the opposite way.  One case a row.
// clang-format off
const std::vector<MotionCase> kCases = {
    {"head on into a wall", 200, 200, 90, 500, 400, Other::kStanding,
     {{300, 150, 319, 300}}, {Forward(30)}, true},
    {"slides along a wall met at an angle", 200, 200, 60, 500, 400, Other::kStanding,
     {{280, 0, 299, 400}}, {Forward(40)}, true},
    {"side-steps along and into a wall", 250, 200, 0, 500, 400, Other::kStanding,
     {{200, 100, 219, 400}}, {StepLeft(25), StepRight(10), Forward(5, 45), StepLeft(10)}, true},
    {"into a wall's corner, turning", 200, 200, 80, 500, 400, Other::kStanding,
     {{260, 150, 279, 260}, {200, 260, 279, 279}},
     {Forward(15, 5), Forward(20, 8), Back(10)}, true},
    {"backs out over the map's edge", 200, 30, 180, 500, 400, Other::kStanding,
     {}, {Back(20)}, true},
    {"walks into the other player", 200, 200, 90, 300, 210, Other::kStanding,
     {}, {Forward(30), Idle(3, 90), Forward(10)}, true},
    {"side-steps into the other player", 200, 200, 0, 300, 190, Other::kStanding,
     {}, {StepRight(40), StepLeft(5)}, true},
    {"walks and steps between the other player and a wall", 200, 200, 90, 300, 200,
     Other::kStanding, {{200, 250, 400, 269}},
     {Forward(20), Idle(1, 90), Forward(10), StepLeft(30), Forward(5, 45)}, true},
    {"a corpse still blocks", 200, 200, 90, 300, 200, Other::kCorpse,
     {}, {Forward(30)}, true},
    {"a burst corpse does not", 200, 200, 90, 300, 200, Other::kBurst,
     {}, {Forward(30)}, false},
    {"starts and stops in the open", 200, 200, 90, 500, 400, Other::kStanding,
     {}, {Forward(5), Idle(2), Forward(7, 3), Back(3), Idle(1), Back(6)}, false},
};
// clang-format on
// clang-format on

// Where a player stands and how he is drawn, after one frame.
struct Spot {
  double x, y;
  int angle, anim, walking, speed;
  bool operator==(const Spot& o) const {
    return x == o.x && y == o.y && angle == o.angle && anim == o.anim && walking == o.walking &&
           speed == o.speed;
  }
};
std::ostream& operator<<(std::ostream& out, const Spot& p) {
  return out << "(" << p.x << ", " << p.y << ") angle " << p.angle << " anim " << p.anim
             << " walking " << p.walking << " speed " << p.speed;
}
Spot SpotOf(const world::Tplayer& p) {
  return {p.x, p.y, p.Angle, p.AnimCounter, p.Walking, p.Speed};
}

class MotionTest : public players_test::PlayersTest {
 protected:
  MotionTest() {
    g.settings.p1bot = 0;
    g.settings.gameinfo = 0;
    g.GameState = game::gsMatch;
    g.MatchActive = 1;
    SetPatterns("pl2walk", kWalkPatterns);
    SetPatterns("pl1die1", kDeathPatterns);
  }

  void SetPatterns(const std::string& name, int count) {
    platform::Picture* p = g.images.Find(name);
    p->NewImage(count * 41 - 1, 40);
    p->SetPatternSize(40, 40);
  }

  void Set(const MotionCase& c) {
    for (const std::vector<int>& w : c.walls) Wall(w[0], w[1], w[2], w[3]);
    world::Tplayer& p1 = Place(1, c.x1, c.y1, 180);
    p1.DeathVariant = 1;
    if (c.other != Other::kStanding) {
      p1.Alive = 0;
      p1.Health = c.other == Other::kBurst ? -60 : -10;
      p1.AnimCounter = 2;
    }
    Place(2, c.x2, c.y2, c.angle2);
  }

  // Player 2 after each frame of the live match.
  std::vector<Spot> Live(const MotionCase& c) {
    std::vector<Spot> out;
    game::NoDrawScreen screen;
    for (const Hold& h : c.holds) {
      for (int k = 0; k < h.frames; ++k) {
        game::FrameCommands commands;
        commands.player[2] = CommandOf(h);
        game::RunMatchFrame(g, screen, &commands);
        out.push_back(SpotOf(*g.world.Player(2)));
      }
    }
    return out;
  }

  // A copy of player 2 after each input the prediction applies against
  // `motion`, each command sent as the client sends it.
  static std::vector<Spot> Predicted(const MotionCase& c, world::Tplayer p,
                                     const world::MotionContext& motion) {
    std::vector<Spot> out;
    for (const Hold& h : c.holds) {
      for (int k = 0; k < h.frames; ++k) {
        net::ApplyInput(motion, p, net::ToInput(CommandOf(h)));
        out.push_back(SpotOf(p));
      }
    }
    return out;
  }
};

TEST_F(MotionTest, PredictionWithOnlyTheMapAndTheOtherPlayerMovesAsTheLiveGame) {
  for (const MotionCase& c : kCases) {
    SCOPED_TRACE(c.name);
    Set(c);
    // The client's own world: copies, nothing of the game object.
    const world::Tmap map = *g.world.map;
    const world::Tplayer other = *g.world.Player(1);
    const world::Tplayer start = *g.world.Player(2);
    world::MotionContext motion;
    motion.map = &map;
    motion.other = &other;
    motion.walk_patterns = kWalkPatterns;
    motion.other_death_patterns = kDeathPatterns;

    const std::vector<Spot> predicted = Predicted(c, start, motion);
    world::MotionContext empty;
    empty.walk_patterns = kWalkPatterns;
    const std::vector<Spot> unhindered = Predicted(c, start, empty);
    const std::vector<Spot> live = Live(c);

    ASSERT_EQ(predicted.size(), live.size());
    size_t same = 0;
    while (same < live.size() && predicted[same] == live[same]) ++same;
    if (same < live.size())
      ADD_FAILURE() << "frame " << same + 1 << ": predicted " << predicted[same] << ", live "
                    << live[same];
    const bool stopped =
        live.back().x != unhindered.back().x || live.back().y != unhindered.back().y;
    EXPECT_EQ(c.blocked, stopped) << "live ends at " << live.back() << ", unhindered at "
                                  << unhindered.back();
    // The live game's own context says what the copy was given.
    const world::MotionContext own = world::MotionOf(g, *g.world.Player(2));
    EXPECT_EQ(own.walk_patterns, kWalkPatterns);
    EXPECT_EQ(own.other, g.world.Player(1));
    EXPECT_EQ(own.other_death_patterns, c.other == Other::kStanding ? 0 : kDeathPatterns);

    g.world.map = OpenMap();
  }
}

}  // namespace
