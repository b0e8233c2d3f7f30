// The long run, outside the ordinary suite (`make soak`): a host, a player
// and a spectator behind a lossy relay play one-minute matches in a row
// for KB_SOAK_MINUTES (30 by default).  Every match ends alike on every
// side, and the host's memory stays flat.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "net_game.h"
#include "raw_peer.h"
#include "udp_relay.h"

namespace {

using std::chrono::seconds;

constexpr int kMatchFrames = 2400;  // "timelimit 1"
constexpr int kPeriod = 2800;       // a match and the statistics screen after it

long ResidentKb(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

// Both players get every weapon and face each other every 400 frames; the
// host's player 1 fires, the client's player 2 fires back.
std::string HostScript(int matches) {
  std::string s;
  for (int m = 0; m < matches; ++m) {
    const int base = m * kPeriod;
    s += std::to_string(base + 1) + " console timelimit 1\n";
    s += std::to_string(base + 2) + " start arena.kmp\n";
    for (int f = base + 10; f < base + kMatchFrames; f += 400) {
      s += std::to_string(f) + " console giveall 1\n" + std::to_string(f) + " console giveall 2\n";
      s += std::to_string(f) + " place 1 150 40 90\n" + std::to_string(f) + " place 2 450 40 270\n";
      s += std::to_string(f + 20) + " key 74 down\n" + std::to_string(f + 300) + " key 74 up\n";
    }
    s += std::to_string(base + kMatchFrames + 50) + " dump\n";
  }
  return s + std::to_string(matches * kPeriod + 200) + " quit\n";
}

std::string ClientScript(int matches, bool fires) {
  std::string s;
  for (int m = 0; m < matches; ++m) {
    const int base = m * kPeriod;
    for (int f = base + 10; fires && f < base + kMatchFrames; f += 400)
      s += std::to_string(f + 20) + " mouse left down\n" + std::to_string(f + 300) +
           " mouse left up\n";
    s += std::to_string(base + kMatchFrames + 250) + " dump\n";
  }
  return s;
}

std::map<std::string, double> Rounded(std::map<std::string, double> outcome) {
  for (auto& [name, value] : outcome) value = std::nearbyint(value);
  return outcome;
}

TEST(NetworkSoak, DISABLED_MatchesInARowThroughALossyLink) {
  const char* env = std::getenv("KB_SOAK_MINUTES");
  const int minutes = env ? std::max(1, std::atoi(env)) : 30;
  const int matches = std::max(1, minutes * 60 * 40 / kPeriod);
  net_test::NetGameDir host_dir({"arena.kmp"}), client_dir({"arena.kmp"}),
      spectator_dir({"arena.kmp"});
  host_dir.Write("host.txt", HostScript(matches));
  client_dir.Write("client.txt", ClientScript(matches, true));
  spectator_dir.Write("spectator.txt", ClientScript(matches, false));
  const uint16_t port = net_test::TestPort(2);
  net_test::UdpRelay relay(port, {100, 10, 0.05});
  const std::string via_relay = "127.0.0.1:" + std::to_string(relay.Port());
  net_test::Tool host({"run", "--data", host_dir.Root(), "--host", std::to_string(port), "--events",
                       host_dir.Path("host.txt")},
                      host_dir.Path("host.out"));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  net_test::Tool client({"run", "--data", client_dir.Root(), "--connect", via_relay, "--events",
                         client_dir.Path("client.txt")},
                        client_dir.Path("client.out"));
  net_test::Tool spectator({"run", "--data", spectator_dir.Root(), "--spectate", via_relay,
                            "--events", spectator_dir.Path("spectator.txt")},
                           spectator_dir.Path("spectator.out"));

  // The host's memory every five seconds while it runs (its output comes
  // only when it ends).
  std::vector<long> memory;
  const auto deadline = std::chrono::steady_clock::now() + seconds(matches * kPeriod / 40 + 120);
  for (long kb = ResidentKb(host.Pid()); kb > 0 && std::chrono::steady_clock::now() < deadline;
       kb = ResidentKb(host.Pid())) {
    memory.push_back(kb);
    std::this_thread::sleep_for(seconds(5));
  }
  ASSERT_EQ(host.Wait(seconds(60)), 0) << host.Errors();
  ASSERT_EQ(client.Wait(seconds(60)), 0) << client.Errors();
  ASSERT_EQ(spectator.Wait(seconds(60)), 0) << spectator.Errors();
  const auto host_lines = host.Lines(), client_lines = client.Lines(),
             spectator_lines = spectator.Lines();
  ASSERT_EQ(host_lines.size(), static_cast<size_t>(matches));
  ASSERT_EQ(client_lines.size(), static_cast<size_t>(matches));
  ASSERT_EQ(spectator_lines.size(), static_cast<size_t>(matches));
  for (int m = 0; m < matches; ++m) {
    const auto expected = Rounded(net_test::Outcome(host_lines[m]));
    EXPECT_EQ(net_test::Field(client_lines[m], "match_frames"), kMatchFrames) << m;
    EXPECT_EQ(Rounded(net_test::Outcome(client_lines[m])), expected) << "match " << m;
    EXPECT_EQ(Rounded(net_test::Outcome(spectator_lines[m])), expected) << "match " << m;
  }
  // Flat from the end of the first match (the host has loaded all it
  // needs by then) to the last.
  const size_t first_match_end = kPeriod / 40 / 5;
  ASSERT_GT(memory.size(), first_match_end);
  const long settled = memory[first_match_end];
  const long worst = *std::max_element(memory.begin() + first_match_end, memory.end());
  std::printf("%d matches, %d min; host resident KB every 5 s:", matches, minutes);
  for (long kb : memory) std::printf(" %ld", kb);
  std::printf("\nrelay: %llu datagrams lost, %.0f B/s down, %.0f B/s up\n",
              static_cast<unsigned long long>(relay.Dropped()),
              relay.BytesDown() / (matches * kPeriod * 0.025),
              relay.BytesUp() / (matches * kPeriod * 0.025));
  EXPECT_LT(worst - settled, 10 * 1024) << "KB the host grew by";
}

}  // namespace
