// A game whose window loses the focus, in each role, as headless runners
// (kbtool run) on 127.0.0.1 whose scripts say "focus lost": network play
// goes on in the background (the host streams, a client keeps its place,
// its keys let go), and a match on one screen pauses until the focus is
// back.
#include <gtest/gtest.h>

#include <string>

#include "net_game.h"

namespace {

using net_test::Field;
using net_test::NetGameDir;
using net_test::Tool;
using std::chrono::seconds;

// Ports of this test executable's processes, apart from the other files'.
uint16_t TestPort(int offset) { return net_test::ProcessPort(39000, 4, offset); }

// The runner that loses the focus at frame kLoseFocus, for good.
enum class Losing { kHost, kPlayer, kSpectator };

struct Case {
  const char* name;
  Losing losing;
};

constexpr int kLoseFocus = 60;
// Dumps well after the host's 5 s rule would have dropped a silent client.
constexpr int kFirstDump = 400, kSecondDump = 600;

std::string FocusLine(bool losing) {
  return losing ? std::to_string(kLoseFocus) + " focus lost\n" : std::string();
}

std::string Dumps() {
  return std::to_string(kFirstDump) + " dump\n" + std::to_string(kSecondDump) + " dump\n";
}

class NetworkFocus : public testing::TestWithParam<Case> {};

TEST_P(NetworkFocus, PlayGoesOnInTheBackground) {
  const Losing losing = GetParam().losing;
  NetGameDir host_dir({"arena.kmp"}), client_dir({"arena.kmp"}), spectator_dir({"arena.kmp"});
  host_dir.Write("host.txt", "2 start arena.kmp\n3 place 2 300 300 0\n" +
                                 FocusLine(losing == Losing::kHost) + Dumps() + "700 quit\n");
  // Player 2 walks backwards with the key held to the end: only a window
  // without the focus lets it go.
  client_dir.Write("client.txt",
                   "20 key 40 down\n" + FocusLine(losing == Losing::kPlayer) + Dumps());
  spectator_dir.Write("spectator.txt", FocusLine(losing == Losing::kSpectator) + Dumps());

  const uint16_t port = TestPort(0);
  const std::string address = "127.0.0.1:" + std::to_string(port);
  Tool host({"run", "--data", host_dir.Root(), "--host", std::to_string(port), "--events",
             host_dir.Path("host.txt")},
            host_dir.Path("host.out"));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  Tool client({"run", "--data", client_dir.Root(), "--connect", address, "--events",
               client_dir.Path("client.txt")},
              client_dir.Path("client.out"));
  std::this_thread::sleep_for(seconds(1));
  Tool spectator({"run", "--data", spectator_dir.Root(), "--spectate", address, "--events",
                  spectator_dir.Path("spectator.txt")},
                 spectator_dir.Path("spectator.out"));

  ASSERT_EQ(host.Wait(seconds(60)), 0) << host.Errors();
  ASSERT_EQ(client.Wait(seconds(30)), 0) << client.Errors();
  ASSERT_EQ(spectator.Wait(seconds(30)), 0) << spectator.Errors();

  // Every side dumped twice, its match having run between the dumps: the
  // host streamed and the clients kept up.
  const int gap = kSecondDump - kFirstDump;
  for (const Tool* side : {&host, &client, &spectator}) {
    const auto lines = side->Lines();
    ASSERT_EQ(lines.size(), 2u) << "a side stopped before its dumps: " << side->Errors();
    const double ran = Field(lines[1], "match_frames") - Field(lines[0], "match_frames");
    EXPECT_GT(ran, gap * 3 / 4) << lines[0] << "\n" << lines[1];
    // A client plays a late host frame with the next one: a few over.
    EXPECT_LE(ran, gap * 5 / 4) << lines[0] << "\n" << lines[1];
  }
  const auto at_host = host.Lines();
  EXPECT_EQ(Field(at_host[0], "has_player2"), 1) << at_host[0];
  EXPECT_EQ(Field(at_host[1], "has_player2"), 1) << at_host[1];
  // Player 2 walked from where he was placed; he stands once his window
  // lost the focus.
  EXPECT_GT(Field(at_host[0], "p2.y"), 300);
  if (losing == Losing::kPlayer) {
    EXPECT_EQ(Field(at_host[1], "p2.walking"), 0) << at_host[1];
    EXPECT_EQ(Field(at_host[0], "p2.y"), Field(at_host[1], "p2.y"));
  }
}

INSTANTIATE_TEST_SUITE_P(Roles, NetworkFocus,
                         testing::Values(Case{"Host", Losing::kHost},
                                         Case{"Player", Losing::kPlayer},
                                         Case{"Spectator", Losing::kSpectator}),
                         [](const testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

// A match on one screen waits for its window: no frame runs between the
// focus lost and the focus gained, and it goes on after.
TEST(LocalFocus, AMatchOnOneScreenPausesWithoutTheFocus) {
  NetGameDir dir({"arena.kmp"});
  dir.Write("local.txt",
            "2 start arena.kmp\n100 focus lost\n200 dump\n400 dump\n400 focus gained\n500 dump\n");
  Tool local({"run", "--data", dir.Root(), "--events", dir.Path("local.txt")},
             dir.Path("local.out"));
  ASSERT_EQ(local.Wait(seconds(60)), 0) << local.Errors();
  const auto lines = local.Lines();
  ASSERT_EQ(lines.size(), 3u) << local.Errors();
  EXPECT_EQ(Field(lines[0], "match_frames"), 98) << lines[0];  // started before frame 2
  EXPECT_EQ(Field(lines[1], "match_frames"), 98) << lines[1];
  EXPECT_EQ(Field(lines[2], "match_frames"), 198) << lines[2];
}

}  // namespace
