// Places on a host, against peers written with python3-enet and a raw UDP
// socket (tests/net/hostile_peers.py), independent of the game's own
// encoder and session: spectators leave player 2 his place and a full
// host says so; connection requests that never complete hold no place for
// long and are answered with less than twice their bytes; peers that send
// huge packets cost the host no memory.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>

#include "game/gameform.h"
#include "net/net.h"
#include "net/net_state.h"
#include "net_game.h"
#include "raw_peer.h"

namespace {

using net_test::Game;
using net_test::RawPeer;
using net_test::TestPort;
using std::chrono::seconds;

const std::string kPeers = std::string(KB_SOURCE_DIR) + "/tests/net/hostile_peers.py";

class HostPlaces : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(net::StartHost(host.g, port, &error)) << error;
  }
  // Runs the host, and polls every raw peer and client game, until `done`
  // or `limit`.
  bool Pump(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
      app::TimeTimer(host.g);
      for (auto& peer : peers) peer->Poll();
      for (auto& client : clients) app::TimeTimer(client->g);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  // A raw peer that connects and says hello in `role`; false when the host
  // took no connection from it.
  bool Join(net::Role role) {
    auto peer = std::make_unique<RawPeer>();
    std::string error;
    if (!peer->session.Connect("127.0.0.1", port, &error)) return false;
    RawPeer& p = *peer;
    peers.push_back(std::move(peer));
    if (!Pump([&] { return p.peer != 0; }, seconds(6))) return false;
    p.Send(net::Hello{net::kProtocolVersion, net::kGameVersion, role});
    return Pump([&] { return !p.received.empty() || p.disconnected; }, seconds(3));
  }
  // A python peer's one line, the host running meanwhile.
  std::string RunPeer(const std::vector<std::string>& args, int limit_seconds) {
    net_test::Tool tool("/usr/bin/python3", args, host.dir.Path("peer.out"));
    Pump([&] { return tool.Finished(); }, seconds(limit_seconds));
    EXPECT_EQ(tool.Wait(seconds(1)), 0) << tool.Errors();
    return tool.Lines().empty() ? std::string() : tool.Lines()[0];
  }
  size_t Welcomed(net::Role role) const {
    size_t n = 0;
    for (const net::RemotePeer& p : host.g.net->peers) n += p.welcomed && p.role == role;
    return n;
  }

  uint16_t port = TestPort(7);
  Game host;
  std::vector<std::unique_ptr<RawPeer>> peers;
  std::vector<std::unique_ptr<Game>> clients;
};

// Seven spectators take every place but player 2's: an eighth, written
// with python3-enet, is told the host is full; the player still gets in;
// a spectator game after him shows the full refusal's text.
TEST_F(HostPlaces, SpectatorsLeavePlayer2HisPlaceAndAFullHostSaysSo) {
  for (int i = 0; i < net::kMaxPeers - 1; ++i) {
    ASSERT_TRUE(Join(net::Role::kSpectator)) << "spectator " << i + 1;
    ASSERT_NE(peers.back()->Last<net::Welcome>(), nullptr) << "spectator " << i + 1;
  }
  EXPECT_EQ(RunPeer({kPeers, "spectator", std::to_string(port), "5"}, 8),
            "refused " + std::to_string(static_cast<int>(net::RefuseReason::kFull)));
  EXPECT_TRUE(host.ConsoleSays("Отклонён зритель: все места заняты"));

  ASSERT_TRUE(Join(net::Role::kPlayer));
  EXPECT_NE(peers.back()->Last<net::Welcome>(), nullptr) << "player 2's place was taken";
  EXPECT_TRUE(net::HasPlayer(host.g));

  // Full now: a player is told his place is taken, a spectator that the
  // host is full, each in its own words on the client's side.
  struct Late {
    net::Role role;
    const char* says;
  };
  for (const Late late : {Late{net::Role::kSpectator, "Хост отказал: сервер полон"},
                          Late{net::Role::kPlayer, "Хост отказал: место игрока 2 занято"}}) {
    clients.push_back(std::make_unique<Game>());
    Game& client = *clients.back();
    std::string error;
    ASSERT_TRUE(net::StartClient(client.g, "127.0.0.1", port, late.role, &error)) << error;
    ASSERT_TRUE(Pump([&] { return net::ClientEnded(client.g); }, seconds(6))) << late.says;
    EXPECT_EQ(client.g.net->end_reason, platform::Cp1251(late.says));
  }
  EXPECT_EQ(Welcomed(net::Role::kSpectator), static_cast<size_t>(net::kMaxPeers - 1));
  EXPECT_EQ(Welcomed(net::Role::kPlayer), 1u);
}

// A flood of connection requests from forged senders (more than the host
// has room for) does not keep a player out beyond the silence limit.
TEST_F(HostPlaces, RequestsThatNeverCompleteHoldNoPlaceForLong) {
  const std::string flood = RunPeer({kPeers, "spoof", std::to_string(port), "64", "0"}, 3);
  ASSERT_EQ(flood.rfind("requests 64 ", 0), 0u) << flood;
  const auto started = std::chrono::steady_clock::now();
  ASSERT_TRUE(Join(net::Role::kPlayer)) << "no place within the silence limit";
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(net::kTimeoutMs));
  EXPECT_NE(peers.back()->Last<net::Welcome>(), nullptr);
}

// The game port answers a forged connection request with less than twice
// its bytes, however long the forged sender listens.
TEST_F(HostPlaces, AForgedRequestIsAnsweredWithLessThanTwiceItsBytes) {
  const std::string line = RunPeer({kPeers, "spoof", std::to_string(port), "4", "8"}, 12);
  int requests = 0, sent = 0, answers = 0, answered = 0;
  ASSERT_EQ(std::sscanf(line.c_str(), "requests %d sent %d answers %d answered %d", &requests,
                        &sent, &answers, &answered),
            4)
      << line;
  std::printf("%d requests, %d bytes: %d answers, %d bytes back\n", requests, sent, answers,
              answered);
  EXPECT_GE(answers, requests) << "the host answered nothing: no measure";
  EXPECT_LE(answered, 2 * sent);
}

// Eight peers that never say hello each send a 30 MB reliable packet to a
// headless host process: it holds a few MB for them at most.
TEST(HostMemory, PeersSendingHugePacketsCostTheHostAFewMbAtMost) {
  net_test::NetGameDir dir({"arena.kmp"});
  dir.Write("host.txt", "2 start arena.kmp\n100 quit\n");
  const uint16_t port = TestPort(6);
  net_test::Tool host({"run", "--data", dir.Root(), "--host", std::to_string(port), "--events",
                       dir.Path("host.txt")},
                      dir.Path("host.out"));
  std::this_thread::sleep_for(seconds(1));  // listening, waiting for its player
  const long baseline = net_test::ResidentKb(host.Pid());
  ASSERT_GT(baseline, 0);
  std::vector<std::unique_ptr<net_test::Tool>> bulk;
  for (int i = 0; i < 8; ++i)
    bulk.push_back(std::make_unique<net_test::Tool>(
        "/usr/bin/python3",
        std::vector<std::string>{kPeers, "bulk", std::to_string(port), "7", "30"},
        dir.Path("bulk" + std::to_string(i) + ".out")));
  long worst = baseline;
  const auto started = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - started < seconds(8)) {
    worst = std::max(worst, net_test::ResidentKb(host.Pid()));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  int connected = 0;
  for (auto& peer : bulk) {
    ASSERT_EQ(peer->Wait(seconds(10)), 0) << peer->Errors();
    ASSERT_FALSE(peer->Lines().empty());
    connected += peer->Lines()[0].rfind("connected 1", 0) == 0;
  }
  EXPECT_EQ(connected, 8) << "the host took them all in: each could have sent";
  std::printf("host: %ld KB, at most %ld KB under the peers\n", baseline, worst);
#ifndef __SANITIZE_ADDRESS__
  // AddressSanitizer's shadow and quarantine say nothing of ENet's buffers.
  EXPECT_LT(worst - baseline, 8 * 1024) << "KB the host grew by";
#endif
}

}  // namespace
