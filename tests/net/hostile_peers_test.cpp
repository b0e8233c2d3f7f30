// Peers that take without giving, on 127.0.0.1 in the test's process: a
// spectator that asks for the map every tick and acknowledges nothing
// must not stall the host, grow its queues or cost the real player his
// place; peers that hold a place with packets alone are dropped; a host
// cannot fill the client's maps/ folder, change its saved settings, or
// leave it waiting for a match it refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include "game/gameform.h"
#include "game/match_frame.h"
#include "net/map_store.h"
#include "net/net.h"
#include "net/net_state.h"
#include "platform/text_codec.h"
#include "raw_peer.h"

namespace {

using net_test::Game;
using net_test::PumpUntil;
using net_test::RawPeer;
using net_test::TestPort;

// A client that plays by the rules: it acknowledges every frame it has.
struct HonestPeer : RawPeer {
  net::Role role = net::Role::kPlayer;
  uint16_t match_id = 0;
  std::map<uint32_t, bool> frames;
  size_t frames_sent = 0;

  uint32_t FramesInOrder() const {
    uint32_t n = 0;
    while (frames.count(n)) ++n;
    return n;
  }
  // Takes what has come (here or in PumpUntil's poll); counts the frames
  // sent, again or not.
  void Take() {
    Poll();
    for (const net::Message& message : received) {
      if (const auto* head = std::get_if<net::MatchStart>(&message)) {
        match_id = head->match_id;
        frames.clear();
      } else if (const auto* m = std::get_if<net::Frames>(&message)) {
        frames_sent += m->frames.size();
        if (m->match_id == match_id)
          for (size_t f = 0; f < m->frames.size(); ++f) frames[m->first + f] = true;
      }
    }
    received.clear();
  }
  // Takes what has come and answers it.
  void PollAndAcknowledge() {
    Take();
    if (peer == 0) return;
    net::Controls c;
    c.match_id = match_id;
    c.frames_received = match_id ? FramesInOrder() : 0;
    session.Send(peer, net::Encode(c), false);
    session.Flush();
  }
};

const net::RemotePeer* HostPeer(const Game& host, net::PeerId id) {
  for (const net::RemotePeer& p : host.g.net->peers)
    if (p.id == id) return &p;
  return nullptr;
}

class HostBesideHostilePeers : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(net::StartHost(host.g, port, &error)) << error;
    ASSERT_TRUE(player.session.Connect("127.0.0.1", port, &error)) << error;
    ASSERT_TRUE(PumpUntil(host.g, player, [&] { return player.peer != 0; }));
    player.Send(net::Hello{});
    ASSERT_TRUE(PumpUntil(host.g, player, [&] { return net::HasPlayer(host.g); }));
    player_id = host.g.net->peers.back().id;
  }
  // Connects a peer to the host and lets it say hello as a spectator; its
  // id on the host's side.
  net::PeerId Join(RawPeer& peer, bool hello) {
    std::string error;
    const size_t before = host.g.net->peers.size();
    EXPECT_TRUE(peer.session.Connect("127.0.0.1", port, &error)) << error;
    EXPECT_TRUE(PumpUntil(host.g, peer,
                          [&] { return peer.peer != 0 && host.g.net->peers.size() > before; }));
    if (hello)
      peer.Send(net::Hello{net::kProtocolVersion, net::kGameVersion, net::Role::kSpectator});
    return host.g.net->peers.empty() ? 0 : host.g.net->peers.back().id;
  }
  // Runs the match until `done`, the player acknowledging every tick.
  template <class Each>
  bool Play(std::chrono::milliseconds limit, Each each) {
    return PumpUntil(
        host.g, player,
        [&] {
          player.PollAndAcknowledge();
          return each();
        },
        limit);
  }
  bool PlayerInAgreement() const {
    const net::RemotePeer* p = HostPeer(host, player_id);
    return p && net::HasPlayer(host.g) && p->frames_received + 300 >= host.g.net->history.size();
  }

  uint16_t port = TestPort(5);
  Game host;
  HonestPeer player;
  net::PeerId player_id = 0;
};

// The spectator asks for the map every tick and services its link (and so
// acknowledges anything) only every two seconds.
TEST_F(HostBesideHostilePeers, AGreedySpectatorNeitherStallsTheHostNorGrowsItsQueues) {
  RawPeer greedy;
  const net::PeerId greedy_id = Join(greedy, true);
  host.StartMatch();
  ASSERT_TRUE(Play(std::chrono::seconds(2), [&] {
    greedy.Poll();
    return greedy.Last<net::MatchStart>() != nullptr;
  }));
  const uint32_t crc = greedy.Last<net::MatchStart>()->map_crc;

  size_t worst_backlog = 0;
  uint32_t offset_seen = 0;
  bool restarted = false;
  auto worst_tick = std::chrono::steady_clock::duration::zero();
  auto last_tick = std::chrono::steady_clock::now();
  auto last_service = last_tick;
  Play(std::chrono::seconds(4), [&] {
    const auto now = std::chrono::steady_clock::now();
    worst_tick = std::max(worst_tick, now - last_tick);
    last_tick = now;
    greedy.session.Send(greedy.peer, net::Encode(net::MapRequest{crc}), true);
    greedy.session.Flush();
    if (now - last_service > std::chrono::seconds(2)) {
      greedy.Poll();
      greedy.received.clear();
      last_service = now;
      last_tick = std::chrono::steady_clock::now();  // the greedy peer's time is not the host's
    }
    worst_backlog = std::max(worst_backlog, host.g.net->session.Backlog(greedy_id));
    if (const net::RemotePeer* p = HostPeer(host, greedy_id); p && p->map_offset) {
      restarted = restarted || *p->map_offset < offset_seen;
      offset_seen = *p->map_offset;
    }
    return false;
  });
  EXPECT_LE(worst_backlog, 100u) << "chunks and frames the host holds for the greedy peer";
  EXPECT_FALSE(restarted) << "a repeated request restarted the transfer";
  EXPECT_GT(offset_seen, 0u) << "the map was on its way";
  // A stall, not a speed target: a queue walked every tick shows as
  // seconds here.
  EXPECT_LT(worst_tick, std::chrono::milliseconds(250));
  EXPECT_TRUE(PlayerInAgreement());
}

// Ways of holding a place without taking anything: no handshake and only
// garbage; a spectator that sends its controls but acknowledges no frame.
// Both go after the silence limit; an honest spectator and the player stay.
TEST_F(HostBesideHostilePeers, PeersThatAcknowledgeNothingAreDroppedAfterFiveSeconds) {
  RawPeer mute, deaf;
  HonestPeer watcher;
  watcher.role = net::Role::kSpectator;
  const net::PeerId mute_id = Join(mute, false), deaf_id = Join(deaf, true),
                    watcher_id = Join(watcher, true);
  host.StartMatch();
  const auto started = std::chrono::steady_clock::now();
  const bool dropped = Play(std::chrono::seconds(8), [&] {
    mute.SendRaw(std::string("\x42garbage", 8));
    mute.Poll();
    deaf.Poll();
    deaf.received.clear();
    deaf.session.Send(deaf.peer, net::Encode(net::Controls{}), false);
    deaf.session.Flush();
    watcher.PollAndAcknowledge();
    return !HostPeer(host, mute_id) && !HostPeer(host, deaf_id);
  });
  EXPECT_TRUE(dropped) << "keep-alives held their places";
  EXPECT_GT(std::chrono::steady_clock::now() - started, std::chrono::seconds(4))
      << "dropped before the silence limit";
  EXPECT_NE(HostPeer(host, watcher_id), nullptr) << "the honest spectator stays";
  EXPECT_TRUE(PlayerInAgreement());
}

// A spectator that names another match now and then, beside an honest
// one: the host counts only the match it streams, so the foreign id
// neither starts its acknowledgements (and the frames sent again) from
// zero nor its idle time.  One takes every frame it gets; the other
// acknowledges the first 20 only and must go after the silence limit.
struct ForeignIds {
  const char* what;
  uint32_t acknowledges_at_most;
  bool stays;
};

class ForeignMatchIds : public HostBesideHostilePeers,
                        public ::testing::WithParamInterface<ForeignIds> {};

TEST_P(ForeignMatchIds, ResetNeitherProgressNorIdleTime) {
  const ForeignIds c = GetParam();
  HonestPeer honest, foreign;
  honest.role = foreign.role = net::Role::kSpectator;
  Join(honest, true);
  const net::PeerId foreign_id = Join(foreign, true);
  host.StartMatch();
  int tick = 0;
  const auto started = std::chrono::steady_clock::now();
  Play(std::chrono::seconds(7), [&] {
    honest.PollAndAcknowledge();
    foreign.Take();
    net::Controls lie;
    lie.match_id = foreign.match_id;
    lie.frames_received = std::min(foreign.FramesInOrder(), c.acknowledges_at_most);
    if (++tick % 10 == 0) lie.match_id = static_cast<uint16_t>(lie.match_id + 1);
    if (foreign.peer) foreign.session.Send(foreign.peer, net::Encode(lie), false);
    foreign.session.Flush();
    return !c.stays && !HostPeer(host, foreign_id);
  });
  EXPECT_EQ(HostPeer(host, foreign_id) != nullptr, c.stays);
  if (c.stays) {
    std::printf("frames sent: honest %zu, foreign ids %zu\n", honest.frames_sent,
                foreign.frames_sent);
    EXPECT_LT(foreign.frames_sent, honest.frames_sent * 3 / 2) << "frames sent again from zero";
  } else {
    EXPECT_GT(std::chrono::steady_clock::now() - started, std::chrono::seconds(4));
  }
  EXPECT_TRUE(PlayerInAgreement());
}

INSTANTIATE_TEST_SUITE_P(HostBesideHostilePeers, ForeignMatchIds,
                         ::testing::Values(ForeignIds{"TakesEverything", UINT32_MAX, true},
                                           ForeignIds{"Takes20Frames", 20, false}),
                         [](const auto& info) { return std::string(info.param.what); });

// A host and the client under test, whose maps/ holds arena.kmp only.
class ClientOfALyingHost : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(host.session.Listen(port, &error)) << error;
    ASSERT_TRUE(net::StartClient(client.g, "127.0.0.1", port, net::Role::kPlayer, &error)) << error;
    ASSERT_TRUE(PumpUntil(client.g, host, [&] { return host.Last<net::Hello>() != nullptr; }));
    host.Send(net::Welcome{});
    ASSERT_TRUE(net::ReadMapFile(client.dir.Path("maps/arena.kmp"), &arena));
  }
  net::MatchStart Head(uint16_t id, const std::string& name, const std::string& map) const {
    net::MatchStart head;
    head.match_id = id;
    head.header.map = name;
    head.map_size = static_cast<uint32_t>(map.size());
    head.map_crc = net::MapChecksum(map);
    return head;
  }
  // Sends the head, then the map when the client asks for it.
  bool Offer(const net::MatchStart& head, const std::string& map) {
    host.received.clear();
    host.Send(head);
    if (!PumpUntil(client.g, host, [&] {
          return host.Last<net::MapRequest>() != nullptr || net::ClientEnded(client.g);
        }))
      return false;
    for (uint32_t at = 0; at < map.size(); at += net::kMapChunkBytes)
      host.session.Send(host.peer,
                        net::Encode(net::MapChunk{head.map_crc, head.map_size, at,
                                                  map.substr(at, net::kMapChunkBytes)}),
                        true);
    host.session.Flush();
    return PumpUntil(client.g, host, [&] {
      return net::ClientEnded(client.g) ||
             (client.g.GameState == game::gsMatch && client.g.net->match &&
              client.g.net->match->match_id == head.match_id &&
              client.g.net->stage == net::ClientStage::kPlaying);
    });
  }
  // arena.kmp under another title: another map as far as checksums go.
  std::string Variant(char mark) const {
    std::string map = arena;
    map[5] = mark;
    return map;
  }
  bool ConsoleSaysLatin(const std::string& text) const {
    for (const std::string& line : client.g.console.ConsoleLines)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  uint16_t port = TestPort(6);
  Game client{std::vector<std::string>{"arena.kmp"}};
  RawPeer host;
  std::string arena;
};

TEST_F(ClientOfALyingHost, AFileWithTheRightChecksumButNoMapInItIsNeverKept) {
  const std::string junk(net::kMinMapBytes, 'x');
  ASSERT_TRUE(Offer(Head(1, "junk.kmp", junk), junk));
  EXPECT_TRUE(net::ClientEnded(client.g));
  EXPECT_TRUE(client.ConsoleSays("Карта хоста не годится для игры: junk.kmp"));
  EXPECT_FALSE(ConsoleSaysLatin("bad magic")) << "Russian notices only";
  EXPECT_FALSE(std::filesystem::exists(client.dir.Path("maps/junk.kmp")));
  EXPECT_EQ(client.g.GameState, game::gsMainMenu);
}

TEST_F(ClientOfALyingHost, AHostKeepsAFewNewMapsAtMost) {
  const std::string names[] = {"one.kmp", "two.kmp", "three.kmp", "four.kmp"};
  for (int i = 0; i < 4; ++i) {
    const std::string map = Variant(static_cast<char>('A' + i));
    ASSERT_TRUE(Offer(Head(static_cast<uint16_t>(i + 1), names[i], map), map)) << names[i];
    const bool kept = std::filesystem::exists(client.dir.Path("maps/" + names[i]));
    EXPECT_EQ(kept, i < 3) << names[i];
  }
  EXPECT_TRUE(net::ClientEnded(client.g));
  EXPECT_TRUE(client.ConsoleSays("Хост прислал слишком много новых карт"));
}

TEST_F(ClientOfALyingHost, TheHostsLimitsNeverBecomeTheClientsSettings) {
  client.g.settings.fraglimit = 20;
  client.g.settings.timelimit = 10;
  net::MatchStart head = Head(1, "arena.kmp", arena);
  head.fraglimit = 3;
  head.timelimit = 1;
  host.Send(head);
  ASSERT_TRUE(PumpUntil(client.g, host, [&] { return net::IsStreamReplay(client.g); }));
  EXPECT_EQ(game::FragLimit(client.g), 3);
  EXPECT_EQ(game::TimeLimit(client.g), 1);
  EXPECT_EQ(client.g.settings.fraglimit, 20);
  EXPECT_EQ(client.g.settings.timelimit, 10);
}

TEST_F(ClientOfALyingHost, ARefusedMatchHeadEndsTheWaitWithAMessage) {
  ASSERT_TRUE(PumpUntil(client.g, host, [&] { return net::IsWelcomed(client.g); }));
  host.SendRaw(net::Encode(Head(1, "../../config.kmp", arena)));
  ASSERT_TRUE(PumpUntil(client.g, host, [&] { return net::ClientEnded(client.g); }));
  EXPECT_TRUE(client.ConsoleSays("Хост прислал матч, который здесь не сыграть"));
}

}  // namespace
