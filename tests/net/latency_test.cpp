// The time from a client's key press to its effect on the client's own
// screen, through the relay at several round trips, and the bandwidth of
// the link.  The client predicts its own player, so both a walk and a turn
// must show the frame they are pressed, whatever the round trip.  The
// figures go to the test log (docs/network.md quotes them).
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "net_game.h"
#include "udp_relay.h"

namespace {

using net_test::NetGameDir;
using net_test::Tool;
using std::chrono::seconds;

constexpr int kWalkPress = 200;  // the client's ticks of the two presses
constexpr int kTurnPress = 300;
constexpr int kWatch = 60;  // ticks dumped after each
constexpr int kHostTicks = 500;
constexpr int kFrameMs = 25;

struct Measure {
  // From the press to the first frame that shows it; -1: never.
  int walk_frames = -1, turn_frames = -1;
  double bytes_down_per_second = 0, bytes_up_per_second = 0;
};

// Player 2 as the client's screen shows him.
double Shown(const std::string& dump, const std::string& field) {
  const double shown = net_test::Field(dump, "shown2." + field);
  return shown > -1e9 ? shown : net_test::Field(dump, "p2." + field);
}

// Frames drawn from the press until the first that shows `changed`: 1 is
// the frame of the press's own tick.  The dumps start at the press's tick,
// before its frame; the dump of tick t shows the frame drawn at t - 1.
int FramesUntil(const std::vector<std::string>& lines, size_t first,
                const std::function<bool(const std::string&)>& changed) {
  for (size_t i = first; i < lines.size() && i < first + kWatch + 1; ++i)
    if (changed(lines[i])) return static_cast<int>(i - first);
  return -1;
}

// Walks for 20 ticks, turns once, and dumps every tick after each press.
std::string ClientScript() {
  std::string s;
  for (int t = kWalkPress; t <= kTurnPress + kWatch; ++t) {
    if (t == kWalkPress) s += std::to_string(t) + " key 38 down\n";
    if (t == kWalkPress + 20) s += std::to_string(t) + " key 38 up\n";
    if (t == kTurnPress) s += std::to_string(t) + " mouse move 60 0\n";
    if (t <= kWalkPress + kWatch || t >= kTurnPress) s += std::to_string(t) + " dump\n";
  }
  return s;
}

Measure MeasureAt(int round_trip_ms, uint16_t port) {
  NetGameDir host_dir({"arena.kmp"}), client_dir({"arena.kmp"});
  host_dir.Write("host.txt", "2 start arena.kmp\n3 place 2 450 300 0\n" +
                                 std::to_string(kHostTicks) + " quit\n");
  client_dir.Write("client.txt", ClientScript());
  net_test::UdpRelay relay(port, {round_trip_ms, 0, 0});
  Tool host({"run", "--data", host_dir.Root(), "--host", std::to_string(port), "--events",
             host_dir.Path("host.txt")},
            host_dir.Path("host.out"));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  Tool player(
      {"run", "--data", client_dir.Root(), "--connect", "127.0.0.1:" + std::to_string(relay.Port()),
       "--events", client_dir.Path("client.txt")},
      client_dir.Path("client.out"));
  Measure m;
  if (player.Wait(seconds(40)) != 0 || host.Wait(seconds(40)) != 0) return m;
  const auto lines = player.Lines();
  if (lines.size() != 2 * (kWatch + 1)) return m;
  m.walk_frames =
      FramesUntil(lines, 0, [&](const std::string& l) { return Shown(l, "y") < Shown(lines[0], "y"); });
  m.turn_frames = FramesUntil(lines, kWatch + 1, [&](const std::string& l) {
    return Shown(l, "angle") != Shown(lines[kWatch + 1], "angle");
  });
  const double seconds_run = double(kHostTicks) * kFrameMs / 1000;
  m.bytes_down_per_second = relay.BytesDown() / seconds_run;
  m.bytes_up_per_second = relay.BytesUp() / seconds_run;
  return m;
}

TEST(NetworkLatency, KeyPressShowsOnOwnScreenTheNextFrameAtEveryRoundTrip) {
  const uint16_t base = static_cast<uint16_t>(33000 + (getpid() % 2000) * 8);
  for (int rtt : {0, 50, 150, 300}) {
    const Measure m = MeasureAt(rtt, static_cast<uint16_t>(base + rtt / 50));
    std::printf(
        "round trip %3d ms: walk %d, turn %d frames from press to screen; %.0f B/s host to "
        "client, %.0f B/s back\n",
        rtt, m.walk_frames, m.turn_frames, m.bytes_down_per_second, m.bytes_up_per_second);
    EXPECT_EQ(m.walk_frames, 1) << rtt << " ms";
    EXPECT_EQ(m.turn_frames, 1) << rtt << " ms";
    EXPECT_LE(m.bytes_down_per_second, 5000) << rtt << " ms";
    EXPECT_LE(m.bytes_up_per_second, 5000) << rtt << " ms";
  }
}

}  // namespace
