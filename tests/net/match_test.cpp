// Network play between real processes on 127.0.0.1: a host, a client as
// player 2 behind a lossy relay, and a spectator, each a headless runner
// (kbtool run --host / --connect / --spectate) with the game's 25 ms timer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "net_game.h"
#include "udp_relay.h"

namespace {

using net_test::NetGameDir;
using net_test::Outcome;
using net_test::Tool;
using std::chrono::seconds;

// Ports of this test executable's processes; ctest runs the tests of one
// executable one process at a time, but other suites may run beside it.
uint16_t TestPort(int offset) { return net_test::ProcessPort(31000, 4, offset); }

constexpr int kMatchFrames = 4800;  // "timelimit 2"
constexpr int kCycle = 400;

// A runner script from events in any order.
class Script {
 public:
  Script& At(int frame, const std::string& event) {
    events_.emplace(frame, std::to_string(frame) + " " + event + "\n");
    return *this;
  }
  std::string Text() const {
    std::string text;
    for (const auto& [frame, line] : events_) text += line;
    return text;
  }

 private:
  std::multimap<int, std::string> events_;
};

// The host drives player 1 and sets the scene: every cycle both players
// are placed face to face with every weapon, and one of them is weak, so
// that each kills the other; player 1 changes weapon, fires, turns and
// walks.  Keys: U next weapon, J fire, H/K turn, W forward.
std::string HostScript() {
  Script s;
  s.At(1, "console timelimit 2").At(2, "start arena.kmp");
  for (int c = 0; c * kCycle < kMatchFrames; ++c) {
    const int f = 3 + c * kCycle;
    s.At(f, "console giveall 1").At(f, "console giveall 2");
    s.At(f, "place 1 150 40 90").At(f, "place 2 450 40 270");
    s.At(f, c % 2 ? "set 2 health 15" : "set 1 health 15");
    s.At(f + 10, "key 85 down").At(f + 11, "key 85 up");
    s.At(f + 20, "key 74 down").At(f + 300, "key 74 up");
    s.At(f + 100, "key 72 down").At(f + 104, "key 72 up");
    s.At(f + 104, "key 75 down").At(f + 108, "key 75 up");
    s.At(f + 320, "key 87 down").At(f + 340, "key 87 up");
  }
  // The host stays well past the others' last dumps: the spectator joins
  // seconds after the client and, on a loaded machine, runs behind it.
  return s.At(kMatchFrames + 200, "dump").At(kMatchFrames + 1000, "quit").Text();
}

// The client is player 2: the right button changes weapon, the left one
// fires, the mouse turns it away and back, the arrows walk and side-step.
std::string ClientScript() {
  Script s;
  for (int c = 0; c * kCycle < kMatchFrames; ++c) {
    const int f = 3 + c * kCycle;
    s.At(f + 10, "mouse right down").At(f + 11, "mouse right up");
    s.At(f + 20, "mouse left down").At(f + 300, "mouse left up");
    s.At(f + 100, "mouse move 60 0").At(f + 110, "mouse move -60 0");
    s.At(f + 310, "key 38 down").At(f + 330, "key 38 up");
    s.At(f + 330, "key 37 down").At(f + 340, "key 37 up");
    s.At(f + 340, "key 39 down").At(f + 350, "key 39 up");
  }
  return s.At(kMatchFrames + 300, "dump").Text();
}

std::string LastLine(const Tool& tool) {
  const auto lines = tool.Lines();
  return lines.empty() ? std::string() : lines.back();
}

// Positions are compared as a demo holds them: rounded.
std::map<std::string, double> Rounded(std::map<std::string, double> outcome) {
  for (auto& [name, value] : outcome) value = std::nearbyint(value);
  return outcome;
}

TEST(NetworkMatch, TwoMinutesThroughALossyLinkEndAlikeOnEverySide) {
  NetGameDir host_dir({"arena.kmp", "canyon.kmp"});
  // The client lacks the host's arena and has another map under its name:
  // the arena travels, and the client's own file stays as it was.
  NetGameDir client_dir({"canyon.kmp"});
  client_dir.Write("maps/arena.kmp", NetGameDir::BuiltMap("canyon.kmp"));
  NetGameDir spectator_dir({"arena.kmp"});
  host_dir.Write("host.txt", HostScript());
  client_dir.Write("client.txt", ClientScript());
  spectator_dir.Write("spectator.txt", std::to_string(kMatchFrames + 300) + " dump\n");

  const uint16_t port = TestPort(0);
  net_test::UdpRelay relay(port, {100, 10, 0.05});
  Tool host({"run", "--data", host_dir.Root(), "--host", std::to_string(port), "--events",
             host_dir.Path("host.txt")},
            host_dir.Path("host.out"));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const std::string via_relay = "127.0.0.1:" + std::to_string(relay.Port());
  Tool client({"run", "--data", client_dir.Root(), "--connect", via_relay, "--record", "netmatch",
               "--events", client_dir.Path("client.txt")},
              client_dir.Path("client.out"));
  std::this_thread::sleep_for(std::chrono::seconds(2));
  Tool spectator({"run", "--data", spectator_dir.Root(), "--spectate", via_relay, "--events",
                  spectator_dir.Path("spectator.txt")},
                 spectator_dir.Path("spectator.out"));

  ASSERT_EQ(host.Wait(seconds(200)), 0) << host.Errors();
  ASSERT_EQ(client.Wait(seconds(30)), 0) << client.Errors();
  ASSERT_EQ(spectator.Wait(seconds(30)), 0) << spectator.Errors();

  const std::string host_end = LastLine(host), client_end = LastLine(client),
                    spectator_end = LastLine(spectator);
  ASSERT_FALSE(host_end.empty());
  EXPECT_EQ(net_test::Field(host_end, "match_frames"), kMatchFrames);
  EXPECT_EQ(net_test::Field(client_end, "match_frames"), kMatchFrames) << client_end;
  EXPECT_EQ(net_test::Field(spectator_end, "match_frames"), kMatchFrames) << spectator_end;
  const auto expected = Rounded(Outcome(host_end));
  EXPECT_GE(expected.at("frags1"), 1);
  EXPECT_GE(expected.at("frags2"), 1);
  EXPECT_EQ(Rounded(Outcome(client_end)), expected) << client_end;
  EXPECT_EQ(Rounded(Outcome(spectator_end)), expected) << spectator_end;
  EXPECT_GT(relay.Dropped(), 0u);
  const double seconds_run = (kMatchFrames + 400) * 0.025;
  std::printf("through the relay: %.0f B/s host to clients, %.0f B/s back, %llu datagrams lost\n",
              relay.BytesDown() / seconds_run, relay.BytesUp() / seconds_run,
              static_cast<unsigned long long>(relay.Dropped()));
  // Two clients share the link down; the player alone sends back.
  EXPECT_LE(relay.BytesDown() / seconds_run / 2, 5000);
  EXPECT_LE(relay.BytesUp() / seconds_run, 5000);
  // The player's own prediction: the host's frames that differed from it.
  const double checked = net_test::Field(client_end, "prediction.checked");
  const double corrected = net_test::Field(client_end, "prediction.mispredicted");
  const double snapped = net_test::Field(client_end, "prediction.snapped");
  const double largest = net_test::Field(client_end, "prediction.largest_eased");
  std::printf(
      "prediction: %.0f of %.0f frames corrected (%.1f%%), %.0f of them snapped (respawns, "
      "placings), the largest eased by %.1f px\n",
      corrected, checked, 100 * corrected / std::max(checked, 1.0), snapped, largest);
  EXPECT_GT(checked, kMatchFrames / 2) << "the client predicted little of the match";
  EXPECT_LT(corrected, checked / 10) << "corrections are no longer rare";

  // The map arrived beside the client's own arena.kmp, which is untouched.
  EXPECT_EQ(client_dir.Read("maps/arena.kmp"), NetGameDir::BuiltMap("canyon.kmp"));
  bool received = false;
  for (const auto& entry : net_test::fs::directory_iterator(client_dir.Path("maps")))
    if (entry.path().filename().string().rfind("arena-", 0) == 0)
      received = client_dir.Read("maps/" + entry.path().filename().string()) ==
                 NetGameDir::BuiltMap("arena.kmp");
  EXPECT_TRUE(received);

  // The client's recording is an ordinary demo with the same outcome.
  Tool replay({"demo", "run", client_dir.Path("demos/netmatch.kdm"), "--data", client_dir.Root()},
              client_dir.Path("replay.out"));
  ASSERT_EQ(replay.Wait(seconds(60)), 0) << replay.Errors();
  const std::string replayed = LastLine(replay);
  EXPECT_EQ(net_test::Field(replayed, "frames"), kMatchFrames) << replayed;
  EXPECT_EQ(Rounded(Outcome(replayed)), expected) << replayed;
}

TEST(NetworkMatch, KillingTheClientLeavesTheHostRunningWithPlayer2Standing) {
  NetGameDir host_dir({"arena.kmp"}), client_dir({"arena.kmp"});
  host_dir.Write("host.txt",
                 "2 start arena.kmp\n3 place 2 300 300 0\n520 dump\n560 dump\n600 quit\n");
  client_dir.Write("client.txt", "20 key 40 down\n2000 dump\n");  // walks backwards until killed
  const uint16_t port = TestPort(1);
  Tool host({"run", "--data", host_dir.Root(), "--host", std::to_string(port), "--events",
             host_dir.Path("host.txt")},
            host_dir.Path("host.out"));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  Tool client({"run", "--data", client_dir.Root(), "--connect", "127.0.0.1:" + std::to_string(port),
               "--events", client_dir.Path("client.txt")},
              client_dir.Path("client.out"));
  std::this_thread::sleep_for(seconds(3));
  client.Kill();

  ASSERT_EQ(host.Wait(seconds(40)), 0) << host.Errors();
  const auto lines = host.Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(net_test::Field(lines[1], "match_frames"), 558);  // started before frame 2
  EXPECT_EQ(net_test::Field(lines[1], "match_active"), 1);
  // Player 2 walked while its client lived, and stands since it was dropped.
  EXPECT_GT(net_test::Field(lines[0], "p2.y"), 300);
  EXPECT_EQ(net_test::Field(lines[0], "p2.y"), net_test::Field(lines[1], "p2.y"));
  EXPECT_EQ(net_test::Field(lines[0], "p2.walking"), 0);
}

TEST(NetworkMatch, AHostThatNeverAnswersEndsTheClient) {
  NetGameDir client_dir({"arena.kmp"});
  client_dir.Write("client.txt", "2000 dump\n");
  const uint16_t port = TestPort(2);  // nobody listens here
  Tool client({"run", "--data", client_dir.Root(), "--connect", "127.0.0.1:" + std::to_string(port),
               "--events", client_dir.Path("client.txt")},
              client_dir.Path("client.out"));
  EXPECT_EQ(client.Wait(seconds(40)), 3);
  EXPECT_NE(client.Errors().find("did not welcome"), std::string::npos) << client.Errors();
}

}  // namespace
