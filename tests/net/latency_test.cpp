// The time from a client's key press to its effect on the client's own
// screen, through the relay at several round trips, and the bandwidth of
// the link.  The client predicts its own player, so a walk, a turn, a
// weapon change and the sound of its own shot must come the frame they
// are pressed, whatever the round trip, and the shot sound only once.  The
// figures go to the test log (docs/network.md quotes them).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>
#include <optional>

#include "net_game.h"
#include "udp_relay.h"

namespace {

using net_test::NetGameDir;
using net_test::Tool;
using std::chrono::seconds;

constexpr int kWalkPress = 200;  // the client's ticks of the four presses
constexpr int kTurnPress = 300;
constexpr int kFirePress = 400;
constexpr int kWeaponPress = 500;
constexpr int kPresses[] = {kWalkPress, kTurnPress, kFirePress, kWeaponPress};
constexpr int kWatch = 60;  // ticks dumped after each
constexpr int kHostTicks = 700;
constexpr int kFrameMs = 25;

struct Measure {
  // From the press to the first frame that shows it; -1: never.
  int walk_frames = -1, turn_frames = -1, shot_frames = -1, weapon_frames = -1;
  int shot_sounds = 0;  // while fire was held for one pistol shot
  double bytes_down_per_second = 0, bytes_up_per_second = 0;
};

// Player 2 as the client's screen shows him.
double Shown(const std::string& dump, const std::string& field) {
  const double shown = net_test::Field(dump, "shown2." + field);
  if (shown > -1e9) return shown;
  return net_test::Field(dump, "p2." + (field == "weapon" ? std::string("current_weapon") : field));
}

// Screens drawn from the press until the first that shows `changed`: 1 is
// the first screen drawn after the press.  The dumps start at the press's
// tick, before its frame; the dump of tick t shows what tick t - 1 drew.
// A tick whose host frame is late draws nothing (the stream waits for it),
// so screens are counted, not ticks: a busy machine delays the host's
// frames, never the prediction.
int FramesUntil(const std::vector<std::string>& lines, size_t first,
                const std::function<bool(const std::string&)>& changed) {
  int screens = 0;
  for (size_t i = first + 1; i < lines.size() && i < first + kWatch + 1; ++i) {
    if (net_test::Field(lines[i], "match_frames") == net_test::Field(lines[i - 1], "match_frames"))
      continue;  // nothing drawn on tick i - 1
    ++screens;
    if (changed(lines[i])) return screens;
  }
  return -1;
}

// Walks for 20 ticks, turns once, fires the pistol for 10 ticks (a shot
// every 30), changes weapon, and dumps every tick after each press.
std::string ClientScript() {
  std::string s;
  for (int t = kWalkPress; t <= kWeaponPress + kWatch; ++t) {
    if (t == kWalkPress) s += std::to_string(t) + " key 38 down\n";
    if (t == kWalkPress + 20) s += std::to_string(t) + " key 38 up\n";
    if (t == kTurnPress) s += std::to_string(t) + " mouse move 60 0\n";
    if (t == kFirePress) s += std::to_string(t) + " mouse left down\n";
    if (t == kFirePress + 10) s += std::to_string(t) + " mouse left up\n";
    if (t == kWeaponPress) s += std::to_string(t) + " mouse right down\n";
    if (t == kWeaponPress + 1) s += std::to_string(t) + " mouse right up\n";
    for (int press : kPresses)
      if (t >= press && t <= press + kWatch) s += std::to_string(t) + " dump\n";
  }
  return s;
}

// The shot sounds a dump lists (all but the respawn's).
int ShotSounds(const std::string& dump) {
  const size_t at = dump.find("\"sounds\":[");
  if (at == std::string::npos) return 0;
  const std::string list = dump.substr(at, dump.find(']', at) - at);
  int n = 0;
  for (size_t q = list.find('"', 9); q != std::string::npos; q = list.find('"', q + 1)) {
    const size_t end = list.find('"', q + 1);
    if (list.substr(q + 1, end - q - 1) != "respawn") ++n;
    q = end;
  }
  return n;
}

// Ticks from the press until the first whose dump lists a shot sound: the
// sound is played by the tick's own input, drawn or not.
int TicksUntilShotSound(const std::vector<std::string>& lines, size_t first) {
  for (size_t i = first + 1; i < lines.size() && i < first + kWatch + 1; ++i)
    if (ShotSounds(lines[i]) > 0) return static_cast<int>(i - first);
  return -1;
}

// The host and its player as two processes running host.txt and
// client.txt, the player reaching the host through a relay with the given
// round trip.
struct HostAndPlayer {
  HostAndPlayer(NetGameDir& host_dir, NetGameDir& client_dir, uint16_t port, int round_trip_ms)
      : relay(port, {round_trip_ms, 0, 0}),
        host({"run", "--data", host_dir.Root(), "--host", std::to_string(port), "--events",
              host_dir.Path("host.txt")},
             host_dir.Path("host.out")) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the host listens first
    player.emplace(std::vector<std::string>{"run", "--data", client_dir.Root(), "--connect",
                                            "127.0.0.1:" + std::to_string(relay.Port()), "--events",
                                            client_dir.Path("client.txt")},
                   client_dir.Path("client.out"));
  }
  net_test::UdpRelay relay;
  Tool host;
  std::optional<Tool> player;
};

Measure MeasureAt(int round_trip_ms, uint16_t port) {
  NetGameDir host_dir({"arena.kmp"}), client_dir({"arena.kmp"});
  host_dir.Write("host.txt", "2 start arena.kmp\n3 place 2 450 300 0\n3 console giveall 2\n" +
                                 std::to_string(kHostTicks) + " quit\n");
  client_dir.Write("client.txt", ClientScript());
  HostAndPlayer run(host_dir, client_dir, port, round_trip_ms);
  Tool &host = run.host, &player = *run.player;
  Measure m;
  if (player.Wait(seconds(40)) != 0 || host.Wait(seconds(40)) != 0) return m;
  const auto lines = player.Lines();
  if (lines.size() != std::size(kPresses) * (kWatch + 1)) return m;
  m.walk_frames = FramesUntil(
      lines, 0, [&](const std::string& l) { return Shown(l, "y") < Shown(lines[0], "y"); });
  m.turn_frames = FramesUntil(lines, kWatch + 1, [&](const std::string& l) {
    return Shown(l, "angle") != Shown(lines[kWatch + 1], "angle");
  });
  const size_t fire = 2 * (kWatch + 1);
  m.shot_frames = TicksUntilShotSound(lines, fire);
  for (size_t i = fire; i < fire + kWatch + 1; ++i) m.shot_sounds += ShotSounds(lines[i]);
  const size_t change = 3 * (kWatch + 1);
  m.weapon_frames = FramesUntil(lines, change, [&](const std::string& l) {
    return Shown(l, "weapon") != Shown(lines[change], "weapon");
  });
  const double seconds_run = double(kHostTicks) * kFrameMs / 1000;
  m.bytes_down_per_second = run.relay.BytesDown() / seconds_run;
  m.bytes_up_per_second = run.relay.BytesUp() / seconds_run;
  return m;
}

TEST(NetworkLatency, KeyPressShowsOnOwnScreenTheNextFrameAtEveryRoundTrip) {
  const uint16_t base = static_cast<uint16_t>(33000 + (getpid() % 2000) * 8);
  for (int rtt : {0, 50, 150, 300}) {
    const Measure m = MeasureAt(rtt, static_cast<uint16_t>(base + rtt / 50));
    std::printf(
        "round trip %3d ms: walk %d, turn %d, shot sound %d, weapon %d frames from press; "
        "%.0f B/s host to client, %.0f B/s back\n",
        rtt, m.walk_frames, m.turn_frames, m.shot_frames, m.weapon_frames, m.bytes_down_per_second,
        m.bytes_up_per_second);
    EXPECT_EQ(m.weapon_frames, 1) << rtt << " ms";
    EXPECT_EQ(m.walk_frames, 1) << rtt << " ms";
    EXPECT_EQ(m.turn_frames, 1) << rtt << " ms";
    EXPECT_EQ(m.shot_frames, 1) << rtt << " ms";
    // The host's shot, replayed a round trip later, does not sound again.
    EXPECT_EQ(m.shot_sounds, 1) << rtt << " ms";
    EXPECT_LE(m.bytes_down_per_second, 5000) << rtt << " ms";
    EXPECT_LE(m.bytes_up_per_second, 5000) << rtt << " ms";
  }
}

// The prediction collides as the match does: player 2 walks into the top
// wall and side-steps into player 1, pushing against both for seconds, and
// the host's frames agree with what the client drew.
TEST(NetworkLatency, ThePredictionStopsAtWallsAndAtPlayerOneAsTheHostDoes) {
  NetGameDir host_dir({"arena.kmp"}), client_dir({"arena.kmp"});
  host_dir.Write("host.txt",
                 "1 console p1bot 0\n2 start arena.kmp\n3 place 2 240 60 0\n3 place 1 300 22 0\n"
                 "500 quit\n");
  client_dir.Write("client.txt",
                   "100 key 38 down\n160 key 38 up\n170 key 39 down\n260 key 39 up\n300 dump\n");
  const uint16_t port = static_cast<uint16_t>(35000 + (getpid() % 2000) * 2);
  HostAndPlayer run(host_dir, client_dir, port, 150);
  Tool &host = run.host, &player = *run.player;
  ASSERT_EQ(player.Wait(seconds(40)), 0) << player.Errors();
  ASSERT_EQ(host.Wait(seconds(40)), 0) << host.Errors();
  const auto lines = player.Lines();
  ASSERT_EQ(lines.size(), 1u);
  const std::string& end = lines[0];
  // Stopped by the wall above and by player 1 on the right.
  EXPECT_LT(net_test::Field(end, "p2.y"), 30);
  EXPECT_GT(net_test::Field(end, "p2.x"), 250);
  EXPECT_LT(net_test::Field(end, "p2.x"), 300);
  const double checked = net_test::Field(end, "prediction.checked");
  const double corrected = net_test::Field(end, "prediction.mispredicted");
  std::printf("against a wall and player 1: %.0f of %.0f frames corrected\n", corrected, checked);
  EXPECT_GT(checked, 100);
  EXPECT_LT(corrected, checked / 10);
  // Standing again, the client draws its player where the host has him.
  EXPECT_EQ(std::lround(Shown(end, "x")), std::lround(net_test::Field(end, "p2.x")));
  EXPECT_EQ(std::lround(Shown(end, "y")), std::lround(net_test::Field(end, "p2.y")));
}

}  // namespace
