// A hostile spectator written with python3-enet (tests/net/greedy_onlooker.py)
// beside a real player, against a host process: it asks for the map every
// 25 ms and acknowledges only every two seconds.  The host keeps its
// pace and its memory, and the player keeps playing.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <thread>

#include "net/packets.h"
#include "net_game.h"
#include "raw_peer.h"

namespace {

using std::chrono::seconds;

// The process's resident memory in KB, or -1.
long ResidentKb(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

TEST(GreedyOnlooker, TheHostKeepsItsPaceAndMemoryAndThePlayerStays) {
  constexpr int kFrames = 480;  // twelve seconds at the game's 25 ms timer
  net_test::NetGameDir host_dir({"arena.kmp"}), client_dir({"arena.kmp"});
  host_dir.Write("host.txt", "2 start arena.kmp\n" + std::to_string(kFrames) + " dump\n" +
                                 std::to_string(kFrames + 40) + " quit\n");
  client_dir.Write("client.txt", std::to_string(kFrames) + " dump\n");
  const uint16_t port = net_test::TestPort(3);
  const std::string address = "127.0.0.1:" + std::to_string(port);
  net_test::Tool host({"run", "--data", host_dir.Root(), "--host", std::to_string(port), "--events",
                       host_dir.Path("host.txt")},
                      host_dir.Path("host.out"));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  net_test::Tool client({"run", "--data", client_dir.Root(), "--connect", address, "--events",
                         client_dir.Path("client.txt")},
                        client_dir.Path("client.out"));
  // The baseline once the match runs: the host has loaded what a match
  // needs.
  std::this_thread::sleep_for(seconds(3));
  const long baseline = ResidentKb(host.Pid());
  const auto started = std::chrono::steady_clock::now();
  net_test::Tool greedy("/usr/bin/python3",
                        {std::string(KB_SOURCE_DIR) + "/tests/net/greedy_onlooker.py",
                         std::to_string(port), host_dir.Path("maps/arena.kmp"), "8"},
                        host_dir.Path("greedy.out"));
  long worst = baseline;
  while (std::chrono::steady_clock::now() - started < seconds(8)) {
    worst = std::max(worst, ResidentKb(host.Pid()));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_EQ(greedy.Wait(seconds(10)), 0) << greedy.Errors();
  ASSERT_EQ(host.Wait(seconds(30)), 0) << host.Errors();
  ASSERT_EQ(client.Wait(seconds(30)), 0) << client.Errors();
  EXPECT_GT(baseline, 0);
#ifndef __SANITIZE_ADDRESS__
  // AddressSanitizer keeps freed memory in quarantine, so the host's size
  // says nothing about its queues there; the Release pass measures it.
  EXPECT_LT(worst - baseline, 10 * 1024) << "KB the host grew by";
#endif
  // Its hundreds of requests got it one transfer at most, never restarted.
  ASSERT_FALSE(greedy.Lines().empty());
  int requests = 0, chunks = 0, dropped = 0;
  ASSERT_EQ(std::sscanf(greedy.Lines()[0].c_str(), "requests %d chunks %d dropped %d", &requests,
                        &chunks, &dropped),
            3)
      << greedy.Lines()[0];
  EXPECT_GT(requests, 100);
  const size_t map_chunks =
      (net_test::NetGameDir::BuiltMap("arena.kmp").size() + net::kMapChunkBytes - 1) /
      net::kMapChunkBytes;
  EXPECT_LE(static_cast<size_t>(chunks), map_chunks) << greedy.Lines()[0];
  // The host ran its frames at its pace, and the player was there to the end.
  EXPECT_LT(std::chrono::steady_clock::now() - started, seconds(20));
  const auto host_lines = host.Lines(), client_lines = client.Lines();
  ASSERT_EQ(host_lines.size(), 1u);
  ASSERT_EQ(client_lines.size(), 1u);
  EXPECT_GT(net_test::Field(client_lines[0], "match_frames"), kFrames - 100)
      << "the player fell behind or was dropped";
}

}  // namespace
