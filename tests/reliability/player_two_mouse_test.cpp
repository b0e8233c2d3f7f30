// Player 2's mouse: travel counts only in live match frames, a turn of any
// size ends in 0..359, and the pointer is held only while a match is live.
#include <gtest/gtest.h>

#include "console/interpreter.h"
#include "fuzz/harness/fuzz_game.h"
#include "game/world/player.h"
#include "tests/reliability/reliability_fixture.h"

namespace reliability {
namespace {

// The tests drive a headless game: they push pointer travel or keys into the backend, step the
// timer with Frames, then read player 2's Angle or MouseCaptured. A move is checked only after a
// frame has been stepped. The angle tests set msensitivity to 15 first, so expected turns can be
// written directly in pixels.
constexpr int kF1 = 112, kTilde = 192;

struct ElsewhereCase {
  const char* name;
  int key;         // leaves the live match
  uint16_t state;  // where it leads
};
void PrintTo(const ElsewhereCase& c, std::ostream* os) { *os << c.name; }

class TravelElsewhere : public testing::TestWithParam<ElsewhereCase> {};

TEST_P(TravelElsewhere, IsDroppedNotAppliedOnReturn) {
  GameOnDisk game;
  game.Start();
  game::TGameform& g = game.g();
  console::ExecuteLine(g, "]msensitivity 15");  // one degree a pixel
  game.StartMatchByMenu("arena.kmp");
  game.Frames(2);
  EXPECT_TRUE(game.backend.MouseCaptured());
  const int angle = g.world.Player(2)->Angle;

  game.Key(GetParam().key);
  ASSERT_EQ(g.GameState, GetParam().state);
  game.backend.MoveMouse(250);
  game.Frames(3);
  EXPECT_FALSE(game.backend.MouseCaptured());
  game.backend.MoveMouse(-40);  // after the last paused frame, before the return

  // Setting the state directly resumes the match from any of the three screens with no frame in
  // between, so the -40 is still unprocessed when the live frame runs.
  g.GameState = game::gsMatch;
  game.backend.MoveMouse(0);
  game.Frames(1);
  EXPECT_TRUE(game.backend.MouseCaptured());
  // The moves of 250 and -40 add up to 210, so either one leaking, or both, would change the angle
  // and could not cancel out.
  EXPECT_EQ(g.world.Player(2)->Angle, angle) << "travel made elsewhere was applied";
  game.backend.MoveMouse(5);
  game.Frames(1);
  EXPECT_EQ(g.world.Player(2)->Angle, (angle + 5) % 360) << "live travel still turns";
}

INSTANTIATE_TEST_SUITE_P(Reliability, TravelElsewhere,
                         testing::Values(ElsewhereCase{"MainMenu", kEsc, game::gsMainMenu},
                                         ElsewhereCase{"Console", kTilde, game::gsConsole},
                                         ElsewhereCase{"Statistics", kF1, game::gsStatistics}),
                         [](const testing::TestParamInfo<ElsewhereCase>& info) {
                           return info.param.name;
                         });

TEST(PlayerTwoMouse, ATurnOfAnySizeWrapsIntoRange) {
  GameOnDisk game;
  game.Start();
  game::TGameform& g = game.g();
  console::ExecuteLine(g, "]msensitivity 15");
  game.StartMatchByMenu("arena.kmp");
  game.Frames(1);
  struct Case {
    int travel;
  } cases[] = {{1000000}, {-1000000}, {359}, {-361}, {720}, {2147483}};
  for (const Case& c : cases) {
    // Read again for each case, because the turns add up within one match.
    const int before = g.world.Player(2)->Angle;
    game.backend.MoveMouse(c.travel);
    game.Frames(1);  // the invariants check the angle too
    const int after = g.world.Player(2)->Angle;
    // In C++ the remainder keeps the dividend's sign, hence the added 360 and second remainder:
    // from 10, travel -361 gives -351, then 9.
    EXPECT_EQ(after, ((before + c.travel) % 360 + 360) % 360) << c.travel;
  }
}

TEST(PlayerTwoMouse, ThePointerIsHeldOnlyInALiveMatch) {
  GameOnDisk game;
  game.dir().Write("demos/arenabot.kdm",
                   fuzz::ReadBytes(KB_BUILD_DIR "/baseru/demos/arenabot.kdm"));
  game.Start();
  game::TGameform& g = game.g();
  game.Frames(1);
  EXPECT_FALSE(game.backend.MouseCaptured()) << "main menu";
  game.StartMatchByMenu("arena.kmp");
  game.Frames(1);
  EXPECT_TRUE(game.backend.MouseCaptured()) << "live match";
  game.Key(kEsc);
  game.Frames(1);
  EXPECT_FALSE(game.backend.MouseCaptured()) << "paused in the menu";
  game.StartReplayByMenu("arenabot.kdm");
  // Without this check, a replay that failed to start would still pass below, since menus do not
  // hold the pointer either.
  ASSERT_EQ(g.Replaying, 1);
  game.Frames(1);
  EXPECT_FALSE(game.backend.MouseCaptured()) << "replay";
}

}  // namespace
}  // namespace reliability
