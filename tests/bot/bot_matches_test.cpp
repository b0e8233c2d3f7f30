// Whole matches with the bot on every shipped map: player 2 standing still
// or wandering, a few seeds each.  The bot must never stand pinned, walking
// into a wall or a body, for more than 40 frames in a row; it must get
// round its routes and score against a player who stands still.
#include "bench/bot_matches.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

#include "../app/test_data_dir.h"

namespace kbscene {

const char* OpponentName(Opponent opponent) {
  return opponent == Opponent::kStanding ? "standing" : "wandering";
}
// gtest finds it by the argument's namespace.
void PrintTo(Opponent opponent, std::ostream* os) { *os << OpponentName(opponent); }

}  // namespace kbscene

namespace {

using kbscene::Opponent;

constexpr int kFrames = 2000;    // 50 seconds of play
constexpr int kLongestPin = 40;  // one second

class BotMatches : public ::testing::TestWithParam<std::tuple<std::string, Opponent, uint32_t>> {};

TEST_P(BotMatches, NeverPinnedAndWalksItsRoutes) {
  const auto& [map, opponent, seed] = GetParam();
  testing_support::TestDataDir dir;
  const kbscene::BotMatch m =
      kbscene::PlayBotMatch(dir.Root(), map + ".kmp", seed, opponent, kFrames);
  ASSERT_TRUE(m.started) << map;
  std::printf(
      "%s seed %u %s: alive %d, pinned %d, longest %d, fighting %d, frags %d, walked %.0f px, "
      "waypoints %d\n",
      map.c_str(), seed, kbscene::OpponentName(opponent), m.alive_frames, m.pinned_frames,
      m.longest_pin, m.fighting_frames, m.frags, m.walked, m.waypoints);
  EXPECT_LE(m.longest_pin, kLongestPin);
  // Walking its routes: at 4 px a frame a bot that keeps moving covers
  // half its living frames' worth of distance at least, and passes
  // waypoints all match long: one in 200 frames it is not held in a close
  // fight, where it stands and shoots.
  EXPECT_GT(m.walked, 2.0 * m.alive_frames);
  const int free_frames = std::min(m.alive_frames - m.fighting_frames, kFrames);
  EXPECT_GE(m.waypoints, std::lround(free_frames / 200.0)) << m.fighting_frames << " fighting";
  if (opponent == Opponent::kStanding) {
    EXPECT_GE(m.frags, 1) << "the bot never hunted him down";
  }
}

INSTANTIATE_TEST_SUITE_P(ShippedMaps, BotMatches,
                         ::testing::Combine(::testing::Values("arena", "fortress", "canyon"),
                                            ::testing::Values(Opponent::kStanding,
                                                              Opponent::kWandering),
                                            ::testing::Values(1u, 2u)),
                         [](const auto& info) {
                           return std::get<0>(info.param) + "_" +
                                  kbscene::OpponentName(std::get<1>(info.param)) + "_" +
                                  std::to_string(std::get<2>(info.param));
                         });

// The bot's un-pinning is its own state of one match: a new match starts
// it afresh, whatever the last one left (here a detour and a rejoin under
// way, and a pinned count about to run out).
TEST(BotMatchStart, StartsWithFreshState) {
  testing_support::TestDataDir dir;
  auto game = kbscene::StartGame(dir.Root(), "", 0);
  ASSERT_TRUE(game);
  game::TGameform& g = game->g;
  g.settings.p1bot = 1;
  ASSERT_TRUE(kbscene::StartMatchOn(g, "arena.kmp"));
  for (int frame = 0; frame < 13; ++frame) {
    game->backend.AdvanceTime(25);
    app::TimeTimer(g);
  }
  g.bot.PinnedFrames = 19;
  g.bot.RejoinFrames = 40;
  g.bot.DetourFrames = 30;
  g.bot.DetourHeading = 95;
  g.bot.LastX = g.bot.LastY = 300;
  ASSERT_TRUE(kbscene::StartMatchOn(g, "arena.kmp"));
  EXPECT_EQ(g.bot.PinnedFrames, 0);
  EXPECT_EQ(g.bot.RejoinFrames, 0);
  EXPECT_EQ(g.bot.DetourFrames, 0);
  EXPECT_EQ(g.bot.DetourHeading, 0);
  EXPECT_EQ(g.bot.LastX, 0);
  EXPECT_EQ(g.bot.LastY, 0);
  EXPECT_GE(g.bot.BotRoute, 1);  // chosen for this match's spawn
}

}  // namespace
