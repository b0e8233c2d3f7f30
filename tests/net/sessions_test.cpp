// Sessions through a whole evening: players leave and join the running
// match, spectators come before, during and after, the host pauses and
// starts new matches on other maps.  Each case ends with a client joining
// (as player 2 or as a spectator) that must play live: it catches up to
// the host's frame and, as the player, walks player 2 on the host.
//
// Host and clients run in this process, every client behind a relay with
// loss and reordering, ticked together on the game's 25 ms clock (faster
// than the wall clock: the link's delays and ENet's timeouts stay real).
#include <gtest/gtest.h>

#include <memory>
#include <tuple>

#include "app/event_loop.h"
#include "raw_peer.h"
#include "udp_relay.h"

namespace {

using net_test::Game;

constexpr int kVkPause = 19, kVkUp = 38;
const std::vector<std::string> kMaps = {"arena.kmp", "fortress.kmp"};

enum class Story {
  kJoin,          // into a running match nobody plays
  kRejoin,        // after player 2 has left
  kLeaveTwice,    // after two players have come and gone
  kThroughLeave,  // a spectator joined before the leave; a player at once after it
  kHostPause,     // joins while the host is paused, then the match goes on
  kNewMatch,      // after the leave the host starts a new match
  kMapChange,     // the same on the other map
};

constexpr const char* StoryName(Story s) {
  constexpr const char* names[] = {"join",       "rejoin",    "leave_twice", "through_leave",
                                   "host_pause", "new_match", "map_change"};
  return names[static_cast<int>(s)];
}

class Sessions : public ::testing::TestWithParam<std::tuple<Story, net::Role>> {
 protected:
  Story story() const { return std::get<0>(GetParam()); }
  net::Role role() const { return std::get<1>(GetParam()); }

  void SetUp() override {
    host = std::make_unique<Game>(kMaps);
    const uint16_t port = net_test::TestPort(6);
    relay = std::make_unique<net_test::UdpRelay>(port, net_test::LinkShape{40, 10, 0.05});
    std::string error;
    ASSERT_TRUE(net::StartHost(host->g, port, &error)) << error;
    host->StartMatch();
    ASSERT_EQ(host->g.GameState, game::gsMatch);
  }

  std::unique_ptr<Game> Join(net::Role r) {
    auto c = std::make_unique<Game>(kMaps);
    std::string error;
    EXPECT_TRUE(net::StartClient(c->g, "127.0.0.1", relay->Port(), r, &error)) << error;
    return c;
  }

  void Tick() {
    std::this_thread::sleep_for(std::chrono::milliseconds(4));
    for (Game* side : Sides()) {
      side->backend.AdvanceTime(25);
      app::TimeTimer(side->g);
    }
  }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) Tick();
  }
  template <class Done>
  bool TickUntil(Done done, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
      Tick();
      if (done()) return true;
    }
    return false;
  }
  std::vector<Game*> Sides() {
    std::vector<Game*> all = {host.get()};
    for (auto& c : clients)
      if (c) all.push_back(c.get());
    return all;
  }
  // A client plays the host's match live: caught up to its frame.
  bool Live(Game& c) {
    return net::IsStreamReplay(c.g) && c.g.MatchSerial != 0 &&
           host->g.MatchFrames - c.g.MatchFrames <= 12 && c.g.MatchFrames > 0;
  }
  void Press(Game& side, int vk, bool down) {
    side.backend.SetKey(vk, down);
    app::DispatchEvent(side.g,
                       {down ? platform::Event::Type::KeyDown : platform::Event::Type::KeyUp, vk});
  }
  // A player joins, plays live, walks a little, and leaves.
  void PlayerComesAndGoes() {
    clients.push_back(Join(net::Role::kPlayer));
    Game& p = *clients.back();
    ASSERT_TRUE(TickUntil([&] { return Live(p); })) << StoryName(story());
    Press(p, kVkUp, true);
    Ticks(20);
    Press(p, kVkUp, false);
    Ticks(10);
    net::Stop(p.g);
    clients.back().reset();
    // A goodbye lost on the way leaves it to the host's 5 s of silence.
    ASSERT_TRUE(TickUntil([&] { return !net::HasPlayer(host->g); }, 3000));
  }
  void NewMatch(int map) {
    host->g.menu.MapIndex = map;
    host->g.GameState = game::gsMatch;
    world::StartMatch(host->g, 0);
    ASSERT_EQ(host->g.GameState, game::gsMatch);
  }

  std::unique_ptr<Game> host;
  std::unique_ptr<net_test::UdpRelay> relay;
  std::vector<std::unique_ptr<Game>> clients;
};

TEST_P(Sessions, TheLastToJoinPlaysLive) {
  Ticks(40);  // the match has a past
  const Story s = story();
  std::unique_ptr<Game> early;
  if (s == Story::kThroughLeave && role() == net::Role::kSpectator) {
    clients.push_back(Join(net::Role::kSpectator));
    ASSERT_TRUE(TickUntil([&] { return Live(*clients.back()); }));
  }
  if (s != Story::kJoin) ASSERT_NO_FATAL_FAILURE(PlayerComesAndGoes());
  if (s == Story::kLeaveTwice) ASSERT_NO_FATAL_FAILURE(PlayerComesAndGoes());
  if (s == Story::kNewMatch) NewMatch(0);
  if (s == Story::kMapChange) NewMatch(1);
  if (s == Story::kHostPause) {
    Press(*host, kVkPause, true);
    Press(*host, kVkPause, false);
  }
  // The one under test: the spectator who saw the leave, or a newcomer.
  Game* x = nullptr;
  if (s == Story::kThroughLeave && role() == net::Role::kSpectator) {
    x = clients.front().get();
  } else {
    clients.push_back(Join(role()));
    x = clients.back().get();
  }
  if (s == Story::kHostPause) {
    Ticks(120);  // three seconds of pause with the newcomer there
    ASSERT_FALSE(net::ClientEnded(x->g)) << x->g.net->end_reason;
    Press(*host, kVkPause, true);
    Press(*host, kVkPause, false);
  }
  ASSERT_TRUE(TickUntil([&] { return Live(*x); }))
      << "frames " << x->g.MatchFrames << " of " << host->g.MatchFrames;
  if (s == Story::kMapChange) EXPECT_EQ(x->g.world.map->Width, host->g.world.map->Width);
  // Live for good: a few seconds on, it is still caught up and linked.
  Ticks(120);
  ASSERT_FALSE(net::ClientEnded(x->g)) << x->g.net->end_reason;
  EXPECT_TRUE(Live(*x)) << "frames " << x->g.MatchFrames << " of " << host->g.MatchFrames;
  EXPECT_EQ(x->g.net->stats.malformed, 0u);
  if (role() == net::Role::kPlayer) {
    // Player 2 is his where he stands: he walks it on the host.
    ASSERT_TRUE(net::HasPlayer(host->g));
    Press(*x, kVkUp, true);
    int walked = 0;
    for (int i = 0; i < 30; ++i) {
      Tick();
      if (host->g.net->last_applied.input.buttons & net::kButtonForward) ++walked;
    }
    Press(*x, kVkUp, false);
    Ticks(20);
    EXPECT_GT(walked, 10) << "player 2 did not walk on the host";
    EXPECT_EQ(host->g.net->last_applied.input.buttons, 0) << "the walk was let go";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Evening, Sessions,
    ::testing::Combine(::testing::Values(Story::kJoin, Story::kRejoin, Story::kLeaveTwice,
                                         Story::kThroughLeave, Story::kHostPause, Story::kNewMatch,
                                         Story::kMapChange),
                       ::testing::Values(net::Role::kPlayer, net::Role::kSpectator)),
    [](const auto& info) {
      return std::string(StoryName(std::get<0>(info.param))) +
             (std::get<1>(info.param) == net::Role::kPlayer ? "_player" : "_spectator");
    });

}  // namespace
