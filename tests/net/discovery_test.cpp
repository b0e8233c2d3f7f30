// Games on the local network: a host process answers a query sent to its
// game port, a listing finds it within a second, and a host answers
// nothing but a query, never with more bytes than it was sent.
#include "net/discovery.h"

#include <gtest/gtest.h>

#include <thread>

#include "console/interpreter.h"
#include "net_game.h"
#include "platform/text_codec.h"
#include "raw_peer.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

struct QueryCase {
  const char* what;
  std::string datagram;
  bool answered;
};

std::string WithByte(std::string bytes, size_t at, char value) {
  bytes[at] = value;
  return bytes;
}

TEST(LanQuery, OnlyAQueryOfThisProtocolIsAnsweredAndNoLongerThanItself) {
  const std::string query = net::EncodeLanQuery();
  const std::string answer = net::AnswerLanQuery(query, "Arena", 2, 3);
  const QueryCase cases[] = {
      {"the query", query, true},
      {"a short query", query.substr(0, 8), false},
      {"a long query", query + std::string(100, '\0'), false},
      {"another protocol", WithByte(query, 6, static_cast<char>(query[6] + 1)), false},
      {"another magic", WithByte(query, 0, 'X'), false},
      {"an answer", answer, false},
      {"an ENet connect", std::string("\x80\x00\x12\x34", 4) + std::string(92, '\0'), false},
  };
  for (const QueryCase& c : cases) {
    const std::string reply = net::AnswerLanQuery(c.datagram, "Arena", 1, 0);
    EXPECT_EQ(!reply.empty(), c.answered) << c.what;
    EXPECT_LE(reply.size(), c.datagram.size()) << c.what;
  }
  const auto game = net::DecodeLanAnswer(answer);
  ASSERT_TRUE(game);
  EXPECT_EQ(game->title, "Arena");
  EXPECT_EQ(game->players, 2);
  EXPECT_EQ(game->spectators, 3);
  // A long title is cut to fit; control characters never reach the screen.
  const auto cut = net::DecodeLanAnswer(net::AnswerLanQuery(query, std::string(300, 'a'), 1, 0));
  ASSERT_TRUE(cut);
  EXPECT_LT(cut->title.size(), net::kLanDatagramBytes);
  const auto clean = net::DecodeLanAnswer(net::AnswerLanQuery(query, "a\nb\x1b", 1, 0));
  ASSERT_TRUE(clean);
  EXPECT_EQ(clean->title, "a b ");
  EXPECT_FALSE(net::DecodeLanAnswer(query));
  EXPECT_FALSE(net::DecodeLanAnswer(WithByte(answer, 8, 7))) << "seven players";
}

// The host is another process (kbtool run --host, waiting for its player);
// the listing here must find it within a second of asking.
TEST(LanQuery, AHostInAnotherProcessIsListedWithinASecond) {
  net_test::NetGameDir dir({"arena.kmp"});
  dir.Write("host.txt", "2 start arena.kmp\n4000 quit\n");
  const uint16_t port = net_test::TestPort(7);
  net_test::Tool host({"run", "--data", dir.Root(), "--host", std::to_string(port), "--events",
                       dir.Path("host.txt")},
                      dir.Path("host.out"));
  std::vector<net::LanGame> games;
  const auto deadline = std::chrono::steady_clock::now() + seconds(10);
  while (games.empty() && std::chrono::steady_clock::now() < deadline)
    games = net::FindLanGames("127.0.0.1", port, milliseconds(200));  // the process starts
  ASSERT_EQ(games.size(), 1u) << host.Errors();

  const auto asked = std::chrono::steady_clock::now();
  games = net::FindLanGames("127.0.0.1", port, seconds(1));
  ASSERT_EQ(games.size(), 1u);
  EXPECT_LT(std::chrono::steady_clock::now() - asked, milliseconds(1100));
  EXPECT_LT(games[0].round_trip_ms, 1000u);
  EXPECT_EQ(games[0].address, "127.0.0.1");
  EXPECT_EQ(games[0].port, port);
  EXPECT_EQ(games[0].players, 1);
  EXPECT_EQ(games[0].spectators, 0);
  EXPECT_FALSE(games[0].title.empty());

  // The console lists it too, and says so when nothing answers.
  net_test::Game lister;
  console::ExecuteLine(lister.g, "]netlist 127.0.0.1:" + std::to_string(port));
  EXPECT_TRUE(lister.ConsoleSays("127.0.0.1:" + std::to_string(port)));
  host.Kill();
  console::ExecuteLine(lister.g, "]netlist 127.0.0.1:" + std::to_string(port));
  EXPECT_TRUE(lister.ConsoleSays("В локальной сети игр не найдено"));
}

}  // namespace
