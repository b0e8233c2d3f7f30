// A hostile spectator written with python3-enet (tests/net/greedy_onlooker.py)
// beside a real player, against a host process: it asks for the map every
// 25 ms and acknowledges only every two seconds, or nothing at all.  The
// host keeps its pace and its memory, and the player keeps playing, in
// agreement with the host.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <thread>

#include "net/packets.h"
#include "net_game.h"
#include "raw_peer.h"

namespace {

using std::chrono::seconds;

// Frames late by more than 50 ms that a loaded machine may cause by itself.
constexpr double kScatteredLateFrames = 3;

// The host moves player 1 and the client player 2 while the greedy
// spectator is there, so that agreeing means something.
std::string HostScript(int frames) {
  std::string s = "2 start arena.kmp\n100 dump\n130 key 87 down\n200 key 87 up\n";
  s += "210 key 75 down\n230 key 75 up\n";
  // Every frame around the client's last one: its match frame is among them.
  for (int f = frames - 60; f <= frames; ++f) s += std::to_string(f) + " dump\n";
  return s + std::to_string(frames + 40) + " quit\n";
}

std::string ClientScript(int frames) {
  return "150 key 38 down\n260 key 38 up\n270 mouse move 60 0\n" + std::to_string(frames) +
         " dump\n";
}

// The host's dump of the match frame the client's line shows.
std::string HostLineAt(const std::vector<std::string>& host_lines, double match_frame) {
  for (const std::string& line : host_lines)
    if (net_test::Field(line, "match_frames") == match_frame) return line;
  return {};
}

std::map<std::string, double> Rounded(std::map<std::string, double> outcome) {
  for (auto& [name, value] : outcome) value = std::nearbyint(value);
  return outcome;
}

struct Greed {
  const char* what;
  const char* acknowledges_every;  // seconds, or "never"
};

TEST(GreedyOnlooker, TheHostKeepsItsPaceAndMemoryAndThePlayerStaysInAgreement) {
  constexpr int kFrames = 480;  // twelve seconds at the game's 25 ms timer
  const Greed greeds[] = {{"acknowledging every 2 s", "2"}, {"acknowledging nothing", "never"}};
  for (const Greed& greed : greeds) {
    SCOPED_TRACE(greed.what);
    net_test::NetGameDir host_dir({"arena.kmp"}), client_dir({"arena.kmp"});
    host_dir.Write("host.txt", HostScript(kFrames));
    client_dir.Write("client.txt", ClientScript(kFrames));
    const uint16_t port = net_test::TestPort(3);
    const std::string address = "127.0.0.1:" + std::to_string(port);
    net_test::Tool host({"run", "--data", host_dir.Root(), "--host", std::to_string(port),
                         "--events", host_dir.Path("host.txt")},
                        host_dir.Path("host.out"));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    net_test::Tool client({"run", "--data", client_dir.Root(), "--connect", address, "--events",
                           client_dir.Path("client.txt")},
                          client_dir.Path("client.out"));
    // The baseline once the match runs: the host has loaded what a match
    // needs.
    std::this_thread::sleep_for(seconds(3));
    const long baseline = net_test::ResidentKb(host.Pid());
    const auto started = std::chrono::steady_clock::now();
    net_test::Tool greedy(
        "/usr/bin/python3",
        {std::string(KB_SOURCE_DIR) + "/tests/net/greedy_onlooker.py", std::to_string(port),
         host_dir.Path("maps/arena.kmp"), "8", greed.acknowledges_every},
        host_dir.Path("greedy.out"));
    long worst = baseline;
    while (std::chrono::steady_clock::now() - started < seconds(8)) {
      worst = std::max(worst, net_test::ResidentKb(host.Pid()));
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

    // The host ran every frame at its pace while the spectator was there.
    // Frames late by more than 50 ms are counted from frame 100 (before the
    // spectator came; the match start before it loads the map) to the end.
    // A busy machine (ctest -j2 beside the three-process network tests) can
    // delay a process now and then whatever it does: a frame or two late by
    // some tens of ms was seen under load 10 with the host idle.  A host held
    // up by its spectator is late by seconds, hundreds of frames in a row
    // (a planted 60 ms stall made 367), so the count is the measure: a
    // scattered few are allowed in the Release pass, and the sanitizer's
    // build, several times slower, only reports it.
    EXPECT_LT(std::chrono::steady_clock::now() - started, seconds(20));
    const auto host_lines = host.Lines(), client_lines = client.Lines();
    ASSERT_EQ(host_lines.size(), 62u);
    const double late = net_test::Field(host_lines.back(), "late_frames") -
                        net_test::Field(host_lines.front(), "late_frames");
    std::printf("%s: host frames late by more than 50 ms: %.0f, worst %.0f ms\n", greed.what, late,
                net_test::Field(host_lines.back(), "worst_late_ms"));
#ifndef __SANITIZE_ADDRESS__
    EXPECT_LE(late, kScatteredLateFrames) << host_lines.back();
#endif

    // The player was there to the end and sees what the host played.
    ASSERT_EQ(client_lines.size(), 1u);
    const double shown = net_test::Field(client_lines[0], "match_frames");
    EXPECT_GT(shown, kFrames - 100) << "the player fell behind or was dropped";
    const std::string host_then = HostLineAt(host_lines, shown);
    ASSERT_FALSE(host_then.empty()) << client_lines[0];
    EXPECT_EQ(Rounded(net_test::Outcome(client_lines[0])), Rounded(net_test::Outcome(host_then)))
        << client_lines[0] << "\n"
        << host_then;
  }
}

}  // namespace
