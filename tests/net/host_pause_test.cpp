// A long pause of the host with the player's hands busy in it.
//
// The host pauses for 20 s.  The player, already in the match or joining
// during the pause (and then catching up on the match's past), holds the
// walk key and fire and presses the weapon key in the pause.  Nothing of
// his own may move, shoot or sound while the host stands still; when the
// match goes on the host changes his weapon exactly once and he walks and
// fires from there.
//
// Host and client run in this process, the client behind a relay with
// loss and reordering, ticked together on the game's 25 ms clock, faster
// than the wall clock (20 s of the game's time take a few seconds).
#include <gtest/gtest.h>

#include <memory>

#include "app/event_loop.h"
#include "app/pause.h"
#include "console/interpreter.h"
#include "game/combat/weapons.h"
#include "raw_peer.h"
#include "udp_relay.h"

namespace {

using net_test::Game;
using Type = platform::Event::Type;

constexpr int kVkPause = 19, kVkUp = 38;
constexpr int kPauseTicks = 800;  // 20 s of the game's clock

enum class Who {
  kInMatch,   // plays before the pause
  kNewcomer,  // joins during the pause, behind the match's past
};

class HostPause : public ::testing::TestWithParam<Who> {
 protected:
  void SetUp() override {
    const uint16_t port = net_test::TestPort(6);
    relay = std::make_unique<net_test::UdpRelay>(port, net_test::LinkShape{40, 10, 0.05});
    std::string error;
    ASSERT_TRUE(net::StartHost(host.g, port, &error)) << error;
    host.g.settings.p1bot = 0;  // nobody shoots player 2 here
    host.StartMatch();
    ASSERT_EQ(host.g.GameState, game::gsMatch);
    console::ExecuteLine(host.g, "]giveall 2");
  }

  void Join() {
    client = std::make_unique<Game>(std::vector<std::string>{"arena.kmp"});
    std::string error;
    ASSERT_TRUE(net::StartClient(client->g, "127.0.0.1", relay->Port(), net::Role::kPlayer, &error))
        << error;
  }
  void Tick() {
    std::this_thread::sleep_for(std::chrono::milliseconds(4));
    const auto frames = host.g.MatchFrames;
    host.backend.AdvanceTime(25);
    app::TimeTimer(host.g);
    if (host.g.MatchFrames != frames && host.g.net) {
      const net::AppliedInput& a = host.g.net->last_applied;
      if (!a.repeated) applied_presses += a.input.presses;
    }
    if (client) {
      client->backend.AdvanceTime(25);
      app::TimeTimer(client->g);
      ASSERT_FALSE(net::ClientEnded(client->g)) << client->g.net->end_reason;
    }
  }
  void Ticks(int n) {
    for (int i = 0; i < n && !HasFatalFailure(); ++i) Tick();
  }
  template <class Done>
  bool TickUntil(Done done, int limit = 800) {
    for (int i = 0; i < limit && !HasFatalFailure(); ++i) {
      Tick();
      if (done()) return true;
    }
    return false;
  }
  bool Live() {
    return net::IsStreamReplay(client->g) && client->g.MatchFrames > 0 &&
           host.g.MatchFrames - client->g.MatchFrames <= 12;
  }
  void HostPauseKey() {
    host.backend.SetKey(kVkPause, true);
    app::DispatchEvent(host.g, {Type::KeyDown, kVkPause});
    host.backend.SetKey(kVkPause, false);
    app::DispatchEvent(host.g, {Type::KeyUp, kVkPause});
  }
  void Key(int vk, bool down) {
    client->backend.SetKey(vk, down);
    app::DispatchEvent(client->g, {down ? Type::KeyDown : Type::KeyUp, vk});
  }
  void Button(int button, bool down) {
    platform::Event e;
    e.type = down ? Type::MouseDown : Type::MouseUp;
    e.button = button;
    app::DispatchEvent(client->g, e);
  }

  Game host{std::vector<std::string>{"arena.kmp"}};
  std::unique_ptr<Game> client;
  std::unique_ptr<net_test::UdpRelay> relay;
  int64_t applied_presses = 0;  // weapon changes the host applied
};

TEST_P(HostPause, NothingOfThePlayersOwnPlaysAndTheWeaponChangesOnceAfterIt) {
  const Who who = GetParam();
  if (who == Who::kInMatch) {
    ASSERT_NO_FATAL_FAILURE(Join());
    ASSERT_TRUE(TickUntil([&] { return Live(); }));
  } else {
    Ticks(400);  // ten seconds of the match's past to catch up on
  }
  HostPauseKey();
  ASSERT_TRUE(app::MatchPaused(host.g));
  const int paused_frame = host.g.MatchFrames;
  const world::Tplayer weapon_before = *host.g.world.Player(2);
  const int64_t presses = applied_presses;
  // The hands through the pause: walk and fire held, the weapon key; the
  // newcomer's from the moment he joins, while he catches up.
  auto hands = [&] {
    Key(kVkUp, true);
    Button(1, true);
    Button(2, true);
    Button(2, false);
  };
  uint32_t made = 0;
  if (who == Who::kNewcomer) {
    ASSERT_NO_FATAL_FAILURE(Join());
    ASSERT_TRUE(TickUntil([&] { return net::IsStreamReplay(client->g); }));
    hands();
    ASSERT_TRUE(TickUntil([&] { return Live(); }));
  }
  Ticks(40);  // what was on its way when the host paused is shown
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(app::MatchPaused(host.g));
  if (who == Who::kInMatch) {
    made = client->g.net->own_inputs.Newest();
    hands();
  }
  const world::Pose shown = world::ShownPose(client->g, *client->g.world.Player(2));
  const size_t sounds = client->backend.Recorder().Played().size();
  int moved = 0;
  for (int i = 0; i < kPauseTicks && !HasFatalFailure(); ++i) {
    Tick();
    const world::Pose now = world::ShownPose(client->g, *client->g.world.Player(2));
    if (now.x != shown.x || now.y != shown.y || now.angle != shown.angle ||
        now.weapon != shown.weapon)
      ++moved;
  }
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(host.g.MatchFrames, paused_frame) << "the host's match went on in its pause";
  EXPECT_EQ(moved, 0) << "frames in which the predicted player moved in the pause";
  const auto& played = client->backend.Recorder().Played();
  EXPECT_EQ(played.size(), sounds) << "sounds in the pause, the newest: " << played.back();
  if (who == Who::kInMatch)
    EXPECT_EQ(client->g.net->own_inputs.Newest(), made) << "inputs made in the pause";
  else
    EXPECT_LE(client->g.net->own_inputs.Newest(), 2u) << "inputs made catching up in the pause";
  EXPECT_EQ(applied_presses, presses);

  // The match goes on: the weapon changes once, the player walks and fires.
  HostPauseKey();
  ASSERT_FALSE(app::MatchPaused(host.g));
  Ticks(80);
  Key(kVkUp, false);
  Button(1, false);
  Ticks(40);
  ASSERT_FALSE(HasFatalFailure());
  world::Tplayer expected = weapon_before;
  combat::NextWeaponOf(expected);
  const world::Tplayer& p2 = *host.g.world.Player(2);
  EXPECT_EQ(applied_presses - presses, 1) << "weapon changes applied after the pause";
  EXPECT_EQ(p2.CurrentWeapon, expected.CurrentWeapon);
  EXPECT_TRUE(p2.x != weapon_before.x || p2.y != weapon_before.y) << "player 2 did not walk";
  EXPECT_EQ(host.g.net->last_applied.input.buttons, 0) << "the hands were let go";
  EXPECT_TRUE(Live());
}

INSTANTIATE_TEST_SUITE_P(Players, HostPause, ::testing::Values(Who::kInMatch, Who::kNewcomer),
                         [](const auto& info) {
                           return info.param == Who::kInMatch ? "in_match" : "newcomer";
                         });

}  // namespace
