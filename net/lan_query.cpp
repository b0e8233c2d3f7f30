// The client side of the LAN listing over a UDP socket of ENet's.  The
// browser build has no sockets and lists nothing (offline_transport.cpp).
#include <enet/enet.h>

#include <algorithm>

#include "net/discovery.h"
#include "net/session.h"

namespace net {

// Sends one query and gathers answers until `wait` has passed, blocking the caller that long even
// when a game answers at once. A failed setup or send gives an empty list early.
std::vector<LanGame> FindLanGames(const std::string& broadcast, uint16_t port,
                                  std::chrono::milliseconds wait) {
  std::vector<LanGame> games;
  if (!InitEnet()) return games;
  ENetAddress to;
  if (enet_address_set_host_ip(&to, broadcast.c_str()) != 0) return games;
  to.port = port;
  const ENetSocket socket = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
  if (socket == ENET_SOCKET_NULL) return games;
  // The system refuses to send to a broadcast address without this option.
  enet_socket_set_option(socket, ENET_SOCKOPT_BROADCAST, 1);
  // A wake-up with no datagram to read must not block the receive past the deadline.
  enet_socket_set_option(socket, ENET_SOCKOPT_NONBLOCK, 1);
  const std::string query = EncodeLanQuery();
  ENetBuffer out;
  out.data = const_cast<char*>(query.data());
  out.dataLength = query.size();
  const auto sent = std::chrono::steady_clock::now();
  const auto deadline = sent + wait;
  if (enet_socket_send(socket, &to, &out, 1) > 0) {
    // The spare byte keeps a datagram over the limit from passing for one that just fills it.
    char data[kLanDatagramBytes + 1];
    for (auto now = sent; now < deadline; now = std::chrono::steady_clock::now()) {
      enet_uint32 condition = ENET_SOCKET_WAIT_RECEIVE;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
      // The cast rounds down, so with 0.4 ms left the wait would be 0 and the loop would spin; the
      // added 1 makes it sleep. A timeout goes back to the loop's own deadline test.
      if (enet_socket_wait(socket, &condition, static_cast<enet_uint32>(left.count()) + 1) != 0 ||
          !(condition & ENET_SOCKET_WAIT_RECEIVE))
        continue;
      ENetAddress from;
      ENetBuffer in;
      in.data = data;
      in.dataLength = sizeof data;
      const int got = enet_socket_receive(socket, &from, &in, 1);
      if (got <= 0) continue;
      auto game = DecodeLanAnswer(std::string(data, static_cast<size_t>(got)));
      if (!game) continue;
      char ip[64];
      if (enet_address_get_host_ip(&from, ip, sizeof ip) != 0) continue;
      // The address comes from the datagram's sender, not from what the answer says.
      game->address = ip;
      game->port = from.port;
      game->round_trip_ms =
          static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                    std::chrono::steady_clock::now() - sent)
                                    .count());
      // A repeated answer from the same address and port is dropped, so the first one's round trip
      // stays.
      const bool known = std::any_of(games.begin(), games.end(), [&](const LanGame& other) {
        return other.address == game->address && other.port == game->port;
      });
      if (!known) games.push_back(*game);
    }
  }
  enet_socket_destroy(socket);
  return games;
}

}  // namespace net
