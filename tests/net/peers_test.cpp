// The game against peers that do not play by the rules, in one process on
// 127.0.0.1: a raw ENet session stands in for the other side and says
// whatever the test wants.  Version mismatches are refused with a clear
// message on both sides; lying packets are counted and dropped; a lying
// host's map is never kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/frame_loop.h"
#include "app/startup.h"
#include "console/interpreter.h"
#include "console/keys.h"
#include "game/gameform.h"
#include "game/world/demo.h"
#include "game/world/match_start.h"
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
using platform::Cp1251;

class HostUnderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(net::StartHost(host.g, port, &error)) << error;
    ASSERT_TRUE(raw.session.Connect("127.0.0.1", port, &error)) << error;
    ASSERT_TRUE(PumpUntil(host.g, raw, [&] { return raw.peer != 0; }));
  }
  uint16_t port = TestPort(0);
  Game host;
  RawPeer raw;
};

TEST_F(HostUnderTest, AClientOfAnotherVersionIsRefusedAndBothSidesSayWhy) {
  raw.Send(net::Hello{net::kProtocolVersion, "v0.04beta", net::Role::kPlayer});
  ASSERT_TRUE(PumpUntil(host.g, raw, [&] { return raw.disconnected; }));
  const auto* refuse = raw.Last<net::Refuse>();
  ASSERT_NE(refuse, nullptr);
  EXPECT_EQ(refuse->reason, net::RefuseReason::kVersion);
  EXPECT_TRUE(host.ConsoleSays("Отклонён клиент другой версии игры"));
  EXPECT_FALSE(net::HasPlayer(host.g));
}

TEST_F(HostUnderTest, AnOlderProtocolIsRefusedToo) {
  raw.Send(net::Hello{net::kProtocolVersion + 1, net::kGameVersion, net::Role::kSpectator});
  ASSERT_TRUE(PumpUntil(host.g, raw, [&] { return raw.disconnected; }));
  ASSERT_NE(raw.Last<net::Refuse>(), nullptr);
  EXPECT_EQ(raw.Last<net::Welcome>(), nullptr);
}

TEST_F(HostUnderTest, LyingPacketsAreCountedAndDroppedWhileTheMatchRuns) {
  raw.Send(net::Hello{});
  ASSERT_TRUE(PumpUntil(host.g, raw, [&] { return net::HasPlayer(host.g); }));
  host.StartMatch();
  ASSERT_EQ(host.g.GameState, game::gsMatch);
  const int16_t angle = host.g.world.Player(2)->Angle;
  // Garbage, truncations, an unknown type, and values no game sends.
  raw.SendRaw(std::string("\xff\x00\x01", 3));
  raw.SendRaw(net::Encode(net::Hello{}).substr(0, 3));
  // (Garbage larger than any message never reaches the game: the transport
  // drops it (HostMemory.PeersSendingHugePacketsCostTheHostAFewMbAtMost).)
  raw.SendRaw(std::string(1000, '\x05'));
  net::Controls one;
  one.inputs.resize(1);
  std::string bad_buttons = net::Encode(one);
  bad_buttons[6] = static_cast<char>(0xFF);
  raw.SendRaw(bad_buttons);
  // Well formed but absurd: a packet full of the largest turns and the most
  // weapon presses, at once, and an acknowledgement of four billion frames.
  net::Controls wild;
  wild.first_input = 1;
  wild.inputs.assign(net::kMaxInputsPerPacket,
                     net::Input{net::kButtonFire, 359, net::kMaxPressesPerInput});
  wild.frames_received = 4000000000u;
  raw.Send(net::Controls{});
  raw.Send(wild);
  raw.Send(net::MapRequest{0xBAD});
  const auto started = std::chrono::steady_clock::now();
  ASSERT_TRUE(PumpUntil(host.g, raw, [&] { return host.g.MatchFrames >= 80; }));
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(4))
      << "the host stalled";
  EXPECT_EQ(host.g.net->stats.malformed, 4u);
  // Every turn is applied once, the inputs folded to catch up; the
  // acknowledgement only up to the frames that exist.
  EXPECT_EQ(host.g.world.Player(2)->Angle, (angle + net::kMaxInputsPerPacket * 359) % 360);
  EXPECT_EQ(host.g.net->remote_inputs.Applied(), uint32_t(net::kMaxInputsPerPacket));
  EXPECT_LE(host.g.net->peers.at(0).frames_received, host.g.net->history.size());
  EXPECT_EQ(host.g.net->peers.at(0).map_offset, std::nullopt);
  // netstatus reports them, with the player's link.
  console::ExecuteLine(host.g, "]netstatus");
  EXPECT_TRUE(host.ConsoleSays("плохих пакетов 4"));
  EXPECT_TRUE(host.ConsoleSays(" игрок 2: rtt "));
}

TEST_F(HostUnderTest, ASecondPlayerIsRefusedButMayWatch) {
  raw.Send(net::Hello{});
  ASSERT_TRUE(PumpUntil(host.g, raw, [&] { return net::HasPlayer(host.g); }));
  RawPeer second, watcher;
  std::string error;
  ASSERT_TRUE(second.session.Connect("127.0.0.1", port, &error));
  ASSERT_TRUE(watcher.session.Connect("127.0.0.1", port, &error));
  ASSERT_TRUE(PumpUntil(host.g, second, [&] {
    watcher.Poll();
    return second.peer != 0 && watcher.peer != 0;
  }));
  second.Send(net::Hello{});
  watcher.Send(net::Hello{net::kProtocolVersion, net::kGameVersion, net::Role::kSpectator});
  ASSERT_TRUE(PumpUntil(host.g, second, [&] {
    watcher.Poll();
    return second.disconnected && watcher.Last<net::Welcome>();
  }));
  ASSERT_NE(second.Last<net::Refuse>(), nullptr);
  EXPECT_EQ(second.Last<net::Refuse>()->reason, net::RefuseReason::kPlayerTaken);
  EXPECT_EQ(watcher.Last<net::Welcome>()->role, net::Role::kSpectator);
}

class ClientUnderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(raw.session.Listen(port, &error)) << error;
    ASSERT_TRUE(net::StartClient(client.g, "127.0.0.1", port, net::Role::kPlayer, &error)) << error;
    ASSERT_TRUE(PumpUntil(client.g, raw, [&] { return raw.Last<net::Hello>() != nullptr; }));
  }
  uint16_t port = TestPort(1);
  Game client;
  RawPeer raw;
};

TEST_F(ClientUnderTest, AHostOfAnotherVersionEndsTheClientWithItsReason) {
  raw.Send(net::Refuse{net::RefuseReason::kVersion});
  ASSERT_TRUE(PumpUntil(client.g, raw, [&] { return net::ClientEnded(client.g); }));
  EXPECT_TRUE(client.ConsoleSays("Хост отказал: другая версия игры или протокола"));
  EXPECT_EQ(client.g.GameState, game::gsMainMenu);
}

TEST_F(ClientUnderTest, AMapThatDoesNotMatchItsChecksumIsNeverKept) {
  raw.Send(net::Welcome{});
  net::MatchStart head;
  head.match_id = 1;
  head.header.map = "evil.kmp";
  head.map_size = net::kMinMapBytes;
  head.map_crc = 0x1234;
  raw.Send(head);
  ASSERT_TRUE(PumpUntil(client.g, raw, [&] { return raw.Last<net::MapRequest>() != nullptr; }));
  for (uint32_t at = 0; at < head.map_size; at += net::kMapChunkBytes) {
    net::MapChunk chunk{
        head.map_crc, head.map_size, at,
        std::string(std::min<uint32_t>(net::kMapChunkBytes, head.map_size - at), '\0')};
    raw.session.Send(raw.peer, net::Encode(chunk), true);
  }
  raw.session.Flush();
  ASSERT_TRUE(PumpUntil(client.g, raw, [&] { return net::ClientEnded(client.g); }));
  EXPECT_TRUE(client.ConsoleSays("Карта пришла повреждённой"));
  EXPECT_FALSE(std::filesystem::exists(client.dir.Path("maps/evil.kmp")));
  EXPECT_EQ(client.g.GameState, game::gsMainMenu);
}

// Nobody hosts at the port: the client never had a connection, so it says
// that no game answered, not that a connection was lost.  The wait for an
// answer is cut short by ageing what the client last heard.
TEST(ClientAlone, JoiningWhereNobodyHostsSaysNoGameAnswered) {
  Game client;
  std::string error;
  ASSERT_TRUE(net::StartClient(client.g, "127.0.0.1", TestPort(5), net::Role::kPlayer, &error))
      << error;
  app::TimeTimer(client.g);
  ASSERT_FALSE(net::ClientEnded(client.g));
  client.g.net->last_heard -= net::kSilenceLimit + std::chrono::seconds(1);
  app::TimeTimer(client.g);
  ASSERT_TRUE(net::ClientEnded(client.g));
  EXPECT_EQ(client.g.net->end_reason, Cp1251("По этому адресу никакая игра не ответила"));
  EXPECT_FALSE(client.ConsoleSays("связь потеряна"));
}

// A client of the raw peer, its match started on the local arena.kmp:
// Welcome and a MatchStart whose map the client already has.
void StartStreamedMatch(Game& client, RawPeer& raw, uint16_t port) {
  std::string error;
  ASSERT_TRUE(raw.session.Listen(port, &error)) << error;
  ASSERT_TRUE(net::StartClient(client.g, "127.0.0.1", port, net::Role::kPlayer, &error)) << error;
  ASSERT_TRUE(PumpUntil(client.g, raw, [&] { return raw.Last<net::Hello>() != nullptr; }));
  std::string map;
  ASSERT_TRUE(net::ReadMapFile(client.dir.Path("maps/arena.kmp"), &map));
  raw.Send(net::Welcome{});
  net::MatchStart head;
  head.match_id = 1;
  head.header.map = "arena.kmp";
  head.map_size = static_cast<uint32_t>(map.size());
  head.map_crc = net::MapChecksum(map);
  raw.Send(head);
  ASSERT_TRUE(PumpUntil(client.g, raw, [&] { return client.g.GameState == game::gsMatch; }));
}

// The stream's recording is a fresh file: a link planted at its name in
// demos/ is replaced, and the file it pointed at stays as it was.
TEST(StreamedMatch, RecordingReplacesALinkPlantedAtItsName) {
  Game client;
  const std::string outside = client.dir.Path("outside.txt");
  std::ofstream(outside) << "precious";
  std::filesystem::create_symlink(outside, client.dir.Path("demos/netdemo.kdm"));
  client.g.menu.RecordDemoName = "netdemo";
  RawPeer raw;
  StartStreamedMatch(client, raw, TestPort(2));
  if (HasFatalFailure()) return;

  const std::string recording = client.dir.Path("demos/netdemo.kdm");
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(recording)));
  EXPECT_EQ(std::filesystem::file_size(recording),
            static_cast<uintmax_t>(world::kDemoHeaderSize + 3 * 101));
  std::ifstream in(outside);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");
}

// Mean brightness of the screen, 0..1.
double Brightness(const platform::Surface& s) {
  double sum = 0;
  const size_t n = static_cast<size_t>(s.Width()) * s.Height();
  for (size_t i = 0; i < n; ++i) {
    const platform::Pixel16 p = s.Pixels()[i];
    sum += ((p >> 11) / 31.0 + ((p >> 5) & 63) / 63.0 + (p & 31) / 31.0) / 3;
  }
  return sum / static_cast<double>(n);
}

// When the host pauses or the link stalls, the client's picture would
// just freeze; after half a second without a frame it shows the last one
// darkened, waiting, and plays on when frames come again.
TEST(StreamedMatch, AStalledStreamShowsItsLastFrameWaiting) {
  Game client;
  RawPeer raw;
  StartStreamedMatch(client, raw, TestPort(4));
  if (HasFatalFailure()) return;
  auto send_frames = [&](uint32_t first, int count) {
    net::Frames m;
    m.match_id = 1;
    m.first = first;
    m.frames.assign(static_cast<size_t>(count), net::Frame{});
    raw.Send(m);
    return PumpUntil(client.g, raw, [&] { return client.g.MatchFrames >= first + count; });
  };
  ASSERT_TRUE(send_frames(0, 10));
  const platform::Surface playing = client.g.surface;
  for (int tick = 1; tick < 20; ++tick) app::TimeTimer(client.g);
  EXPECT_TRUE(std::equal(playing.Pixels(), playing.Pixels() + 640 * 480, client.g.surface.Pixels()))
      << "a short gap changes nothing";
  app::TimeTimer(client.g);
  EXPECT_LT(Brightness(client.g.surface), 0.7 * Brightness(playing)) << "darkened";
  EXPECT_EQ(client.g.GameState, game::gsMatch);

  ASSERT_TRUE(send_frames(10, 10));
  EXPECT_GT(Brightness(client.g.surface), 0.9 * Brightness(playing)) << "playing again";
}

// On a client player 1 is the host's: his weapon key does nothing there
// (a local change would show a weapon he does not hold).
TEST(StreamedMatch, PlayerOnesWeaponKeyDoesNothingOnAClient) {
  Game client;
  RawPeer raw;
  StartStreamedMatch(client, raw, TestPort(3));
  if (HasFatalFailure()) return;
  world::Tplayer* p1 = client.g.world.Player(1);
  ASSERT_NE(p1, nullptr);
  p1->OwnedWeapons[2] = 1;
  p1->Ammo[2] = 10;
  const uint8_t weapon = p1->CurrentWeapon;
  const int key = client.g.KeyAssignment[game::kP1ChangeWeapon][0];
  ASSERT_NE(key, 0) << "the shipped configuration binds player 1's weapon key";
  app::FormKeyDown(client.g, key, 0);
  EXPECT_EQ(p1->CurrentWeapon, weapon);
  EXPECT_EQ(client.g.GameState, game::gsMatch);
}

}  // namespace
