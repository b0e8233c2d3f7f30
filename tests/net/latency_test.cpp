// The time from a client's key press to its effect on the client's own
// screen, through the relay at several round trips, and the bandwidth of
// a match.  The figures go to the test log (docs/network.md quotes them);
// the check only catches a pipeline that buffers far more than the link
// needs.
#include <gtest/gtest.h>

#include <cstdio>

#include "net_game.h"
#include "udp_relay.h"

namespace {

using net_test::NetGameDir;
using net_test::Tool;
using std::chrono::seconds;

constexpr int kPress = 200;  // the client's tick of the key press
constexpr int kWatch = 60;   // ticks dumped after it
constexpr int kFrameMs = 25;

struct Measure {
  int frames = -1;  // from the press to the first frame that shows it
  double bytes_down_per_second = 0, bytes_up_per_second = 0;
};

Measure MeasureAt(int round_trip_ms, uint16_t port) {
  NetGameDir host_dir({"arena.kmp"}), client_dir({"arena.kmp"});
  host_dir.Write("host.txt", "2 start arena.kmp\n3 place 2 450 300 0\n400 quit\n");
  std::string client = std::to_string(kPress) + " key 38 down\n";
  for (int t = kPress; t <= kPress + kWatch; ++t) client += std::to_string(t) + " dump\n";
  client_dir.Write("client.txt", client);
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
  // The dump of tick t shows the frame drawn at tick t - 1.
  const auto lines = player.Lines();
  for (size_t i = 0; i < lines.size(); ++i) {
    if (net_test::Field(lines[i], "p2.y") < 300) {
      m.frames = static_cast<int>(i) - 1;
      break;
    }
  }
  const double seconds_run = 400.0 * kFrameMs / 1000;
  m.bytes_down_per_second = relay.BytesDown() / seconds_run;
  m.bytes_up_per_second = relay.BytesUp() / seconds_run;
  return m;
}

TEST(NetworkLatency, KeyPressToOwnScreen) {
  const uint16_t base = static_cast<uint16_t>(33000 + (getpid() % 2000) * 4);
  for (int rtt : {0, 50, 150}) {
    const Measure m = MeasureAt(rtt, static_cast<uint16_t>(base + rtt / 50));
    std::printf(
        "round trip %3d ms: %d frames from press to screen; %.0f B/s host to client, %.0f B/s "
        "back\n",
        rtt, m.frames, m.bytes_down_per_second, m.bytes_up_per_second);
    ASSERT_GE(m.frames, 1) << "no effect seen at " << rtt << " ms";
    // A frame to send, the round trip, a frame to apply and one to show;
    // the slack is for a busy machine.  Half a second more would be a
    // buffer of our own.
    EXPECT_LE(m.frames, rtt / kFrameMs + 20) << rtt << " ms";
  }
}

}  // namespace
