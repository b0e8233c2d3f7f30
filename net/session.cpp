// The ENet side of the transport.  Channel 0 carries everything; reliable
// packets are sequenced, the per-frame packets are unsequenced and carry
// enough (running totals, unacknowledged frames) that losing one is
// harmless.
#include "net/session.h"

#include <enet/enet.h>

#include <cstdlib>
#include <map>

#include "net/net.h"
#include "net/packets.h"

namespace net {

namespace {

constexpr size_t kChannels = 1;

// ENet peers the host keeps: the game's places, and as many again for
// clients that have not said hello yet or are being told the host is
// full (a refusal needs a connection to travel on).
constexpr size_t kEnetPeers = 2 * kMaxPeers;

// The largest message either side may send is a frames packet: its
// records and their growth bytes deflated (zlib's bound) and its fixed
// fields; a map chunk, a match head and the controls are smaller.  ENet
// assembles no packet larger than this, so a peer that sends a huge one
// makes its host or client hold nothing for it.
constexpr size_t kFramesRecords = kMaxFramesPerPacket * (kFrameBytes + 5);
constexpr size_t kLargestMessage = kFramesRecords + kFramesRecords / 1000 + 256;
// What a peer may have waiting to be delivered, out of order or not yet
// polled: a map transfer's window of chunks and a tick's frames, with
// room to spare; a few MB for all peers together.
constexpr size_t kMaxWaitingData = 128 * kLargestMessage;

// A connection request the host has answered but whose sender has not
// answered back: its verify is sent once and retried once (a real client
// whose answer was lost simply asks again), then the request is let go.
// A forged sender address thus gets back less than twice what it sent,
// and a flood of requests holds no place for long.
constexpr uint32_t kHalfOpenRetries = 2;  // ENet's limit: sends before giving up
constexpr uint32_t kHalfOpenMinimumMs = 500;

// The limits that every ENet host of the game has.
void Limit(ENetHost* host) {
  host->maximumPacketSize = kLargestMessage;
  host->maximumWaitingData = kMaxWaitingData;
}

}  // namespace

bool NetworkPlayBuiltIn() { return true; }

std::string NoNetworkPlayText() { return std::string(); }

bool InitEnet() {
  static const bool ok = [] {
    if (enet_initialize() != 0) return false;
    std::atexit(enet_deinitialize);
    return true;
  }();
  return ok;
}

struct Session::Impl {
  ENetHost* host = nullptr;
  Session::Answerer answer;
  std::map<PeerId, ENetPeer*> peers;
  PeerId next_id = 1;

  PeerId Adopt(ENetPeer* peer) {
    const PeerId id = next_id++;
    peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
    peers[id] = peer;
    enet_peer_timeout(peer, 0, kTimeoutMs, kTimeoutMs);
    return id;
  }
  static PeerId IdOf(const ENetPeer* peer) {
    return static_cast<PeerId>(reinterpret_cast<uintptr_t>(peer->data));
  }
  void LimitHalfOpen();
  ENetPeer* Find(PeerId id) const {
    auto it = peers.find(id);
    return it == peers.end() ? nullptr : it->second;
  }
};

namespace {

// ENet's intercept callback has no user pointer: it only ever runs inside
// enet_host_service, called by Poll, which names the session here.
thread_local Session::Answerer* servicing = nullptr;

int Intercept(ENetHost* host, ENetEvent*) {
  if (!servicing || !*servicing) return 0;
  const std::string datagram(reinterpret_cast<const char*>(host->receivedData),
                             host->receivedDataLength);
  const std::string reply = (*servicing)(datagram);
  if (reply.empty()) return 0;
  ENetBuffer buffer;
  buffer.data = const_cast<char*>(reply.data());
  buffer.dataLength = reply.size();
  enet_socket_send(host->socket, &host->receivedAddress, &buffer, 1);
  return 1;
}

}  // namespace

Session::Session() : impl_(new Impl) {}

void Session::AnswerDatagrams(Answerer answer) {
  impl_->answer = std::move(answer);
  if (impl_->host) impl_->host->intercept = Intercept;
}

Session::~Session() { Close(); }

bool Session::Listen(uint16_t port, std::string* error) {
  if (!InitEnet()) {
    *error = "ENet does not start";
    return false;
  }
  ENetAddress address;
  address.host = ENET_HOST_ANY;
  address.port = port;
  impl_->host = enet_host_create(&address, kEnetPeers, kChannels, 0, 0);
  if (!impl_->host) {
    *error = "port " + std::to_string(port) + " is busy or not allowed";
    return false;
  }
  Limit(impl_->host);
  return true;
}

bool Session::Connect(const std::string& host_name, uint16_t port, std::string* error) {
  if (!InitEnet()) {
    *error = "ENet does not start";
    return false;
  }
  ENetAddress address;
  if (enet_address_set_host(&address, host_name.c_str()) != 0) {
    *error = "unknown address " + host_name;
    return false;
  }
  address.port = port;
  impl_->host = enet_host_create(nullptr, 1, kChannels, 0, 0);
  if (!impl_->host) {
    *error = "no socket";
    return false;
  }
  Limit(impl_->host);
  ENetPeer* peer = enet_host_connect(impl_->host, &address, kChannels, 0);
  if (!peer) {
    *error = "cannot connect";
    return false;
  }
  impl_->Adopt(peer);
  return true;
}

// ENet gives every peer it resets its long default timeouts; a peer not
// adopted yet (free, or answering a connection request) gets the
// half-open ones before ENet may use it.
void Session::Impl::LimitHalfOpen() {
  for (size_t i = 0; i < host->peerCount; ++i) {
    ENetPeer* peer = &host->peers[i];
    if (IdOf(peer) == 0) enet_peer_timeout(peer, kHalfOpenRetries, kHalfOpenMinimumMs, kTimeoutMs);
  }
}

void Session::Poll(std::vector<SessionEvent>* events) {
  if (!impl_->host) return;
  servicing = &impl_->answer;
  ENetEvent event;
  impl_->LimitHalfOpen();
  while (enet_host_service(impl_->host, &event, 0) > 0) {
    impl_->LimitHalfOpen();
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT: {
        PeerId id = Impl::IdOf(event.peer);
        if (id == 0) id = impl_->Adopt(event.peer);
        events->push_back({SessionEvent::Kind::kConnected, id, {}});
        break;
      }
      case ENET_EVENT_TYPE_RECEIVE: {
        // A peer already let go may still have packets on the way.
        const PeerId id = Impl::IdOf(event.peer);
        if (id != 0)
          events->push_back({SessionEvent::Kind::kReceived, id,
                             std::string(reinterpret_cast<const char*>(event.packet->data),
                                         event.packet->dataLength)});
        enet_packet_destroy(event.packet);
        break;
      }
      case ENET_EVENT_TYPE_DISCONNECT: {
        const PeerId id = Impl::IdOf(event.peer);
        impl_->peers.erase(id);
        event.peer->data = nullptr;
        if (id != 0) events->push_back({SessionEvent::Kind::kDisconnected, id, {}});
        break;
      }
      default:
        break;
    }
  }
  servicing = nullptr;
}

void Session::Send(PeerId id, const std::string& bytes, bool reliable) {
  ENetPeer* peer = impl_->Find(id);
  if (!peer || peer->state != ENET_PEER_STATE_CONNECTED) return;
  ENetPacket* packet =
      enet_packet_create(bytes.data(), bytes.size(),
                         reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED);
  if (packet && enet_peer_send(peer, 0, packet) != 0) enet_packet_destroy(packet);
}

void Session::Flush() {
  if (impl_->host) enet_host_flush(impl_->host);
}

void Session::Disconnect(PeerId id) {
  ENetPeer* peer = impl_->Find(id);
  if (!peer) return;
  enet_peer_disconnect_later(peer, 0);
  peer->data = nullptr;
  impl_->peers.erase(id);
}

void Session::Close() {
  if (!impl_->host) return;
  for (auto& [id, peer] : impl_->peers) enet_peer_disconnect_now(peer, 0);
  impl_->peers.clear();
  enet_host_flush(impl_->host);
  enet_host_destroy(impl_->host);
  impl_->host = nullptr;
}

PeerStats Session::Stats(PeerId id) const {
  PeerStats stats;
  if (const ENetPeer* peer = impl_->Find(id)) {
    stats.round_trip_ms = peer->roundTripTime;
    stats.loss = static_cast<double>(peer->packetLoss) / ENET_PEER_PACKET_LOSS_SCALE;
  }
  return stats;
}

size_t Session::Backlog(PeerId id) const {
  const ENetPeer* peer = impl_->Find(id);
  if (!peer) return 0;
  return enet_list_size(const_cast<ENetList*>(&peer->outgoingCommands)) +
         enet_list_size(const_cast<ENetList*>(&peer->sentReliableCommands));
}

}  // namespace net
