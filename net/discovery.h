// Games on the local network: a client broadcasts a query to the game
// port, and every host there answers from its own game port with its map
// title and how many play and watch.
//
// The host side is a function of the session (Session::AnswerDatagrams,
// installed by StartHost); the client side, FindLanGames, is called by the
// `netlist` command and the network screen, and waits for answers for the
// time it is given.  A query is as long as the longest answer, so a host
// never sends more than it was sent (no reflection of forged queries).
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {
class TGameform;
}

namespace net {

constexpr size_t kLanDatagramBytes = 96;
// How long a listing waits for answers: hosts on a LAN answer within
// milliseconds.
constexpr std::chrono::milliseconds kLanWait(500);

struct LanGame {
  std::string address;  // dotted, as the answer came from it
  uint16_t port = 0;
  std::string title;  // the map's title, Windows-1251
  int players = 0;    // 1 or 2
  int spectators = 0;
  uint32_t round_trip_ms = 0;
};

std::string EncodeLanQuery();
// The answer of a host showing `title`, or nothing for a datagram that is
// not a query of this protocol.
std::string AnswerLanQuery(const std::string& datagram, const std::string& title, int players,
                           int spectators);
// The game an answer describes (address, port and round trip left to the
// caller), or nothing for anything else.
std::optional<LanGame> DecodeLanAnswer(const std::string& datagram);

// Broadcasts a query to broadcast:port and gathers the answers that come
// within `wait`, one per host, in the order they came.
std::vector<LanGame> FindLanGames(const std::string& broadcast, uint16_t port,
                                  std::chrono::milliseconds wait);

// Queries g.menu.NetBroadcast at `port` and keeps what answered in
// g.menu.NetLanAddresses and NetLanLines (at most kMaxLanGames).
constexpr size_t kMaxLanGames = 5;
void SearchLan(game::TGameform& g, uint16_t port);

// One line of a listing: address, title, players, spectators, round trip.
std::string LanGameLine(const LanGame& game);

// The host's answerer: the streamed map's title, player 2 and spectators.
void AnswerLanQueries(game::TGameform& g);

}  // namespace net
