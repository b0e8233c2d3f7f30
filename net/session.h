// The transport: one ENet host, either listening (the game's host, up to
// kMaxPeers clients) or connected to one host (a client).  Knows nothing
// of the game: it moves packets and reports peers that come and go.
//
// Used by net/host.cpp and net/client.cpp once per frame, on the game's
// one thread: Poll services ENet without waiting and returns what
// happened; Send queues a packet that the next Poll or Flush puts on the
// wire.  A peer that leaves no acknowledgement for kTimeoutMs is dropped
// by ENet and reported as disconnected.  A listening session takes in
// more peers than kMaxPeers (the host refuses the extra ones in words);
// a connection request not answered back is let go after one retry, and
// no peer can make either side hold a packet larger than the largest
// message.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace net {

constexpr int kMaxPeers = 8;  // the game's places: one player and seven spectators
constexpr uint32_t kTimeoutMs = 5000;

using PeerId = uint32_t;  // 0 is no peer

// ENet is initialised once for the process and stays so; false when it
// cannot start.
bool InitEnet();

struct SessionEvent {
  enum class Kind { kConnected, kReceived, kDisconnected } kind = Kind::kReceived;
  PeerId peer = 0;
  std::string bytes;  // kReceived
};

struct PeerStats {
  uint32_t round_trip_ms = 0;
  double loss = 0;  // 0..1, packets lost of those sent
};

class Session {
 public:
  Session();
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Host: listens on every address at `port`.
  bool Listen(uint16_t port, std::string* error);
  // Host: datagrams that are not ENet's (a LAN query) go to `answer`
  // during Poll; a non-empty result is sent back to the sender from the
  // game port, an empty one leaves the datagram to ENet.
  using Answerer = std::function<std::string(const std::string& datagram)>;
  void AnswerDatagrams(Answerer answer);
  // Client: starts connecting; a kConnected event follows on success.
  bool Connect(const std::string& address, uint16_t port, std::string* error);

  void Poll(std::vector<SessionEvent>* events);
  // reliable: resent until acknowledged, in order; else sent once.
  void Send(PeerId peer, const std::string& bytes, bool reliable);
  void Flush();
  // Polite: the peer is told, then forgotten.
  void Disconnect(PeerId peer);
  // Sends what is queued and tells every peer goodbye.
  void Close();
  PeerStats Stats(PeerId peer) const;
  // Reliable packets queued for the peer or sent and not yet acknowledged
  // by it: what a slow or hostile peer makes the host hold.
  size_t Backlog(PeerId peer) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace net
