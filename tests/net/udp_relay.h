// A UDP relay on 127.0.0.1 for the network tests: clients talk to its
// port, it talks to the host's, and every datagram waits for a delay
// (half the round trip, plus or minus jitter) and may be lost.  Jitter
// reorders datagrams.  Each client address gets its own upstream socket,
// so the host sees one peer per client.  Runs in its own thread until
// destroyed; the random choices come from a fixed seed.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace net_test {

struct LinkShape {
  int round_trip_ms = 0;
  int jitter_ms = 0;  // each way, uniform in [-jitter, +jitter]
  double loss = 0;    // each way
};

class UdpRelay {
 public:
  UdpRelay(uint16_t host_port, LinkShape shape, uint32_t seed = 21)
      : host_port_(host_port), shape_(shape), rng_(seed) {
    listen_ = Bind(0);
    sockaddr_in addr{};
    socklen_t len = sizeof addr;
    getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { Run(); });
  }
  ~UdpRelay() {
    stop_ = true;
    thread_.join();
    for (auto& [key, client] : clients_) close(client.upstream);
    close(listen_);
  }
  UdpRelay(const UdpRelay&) = delete;
  UdpRelay& operator=(const UdpRelay&) = delete;

  uint16_t Port() const { return port_; }
  void SetShape(LinkShape shape) {
    std::lock_guard<std::mutex> lock(mutex_);
    shape_ = shape;
  }
  // While held, what the host sends waits in the relay (a stalled link);
  // released, it all arrives at once.
  void HoldDown(bool held) { hold_down_ = held; }
  uint64_t Forwarded() const { return forwarded_; }
  // Bytes that arrived from clients (upstream) and from the host.
  uint64_t BytesUp() const { return bytes_up_; }
  uint64_t BytesDown() const { return bytes_down_; }
  uint64_t Dropped() const { return dropped_; }

 private:
  using Clock = std::chrono::steady_clock;
  struct Client {
    sockaddr_in address{};
    int upstream = -1;
  };
  struct Pending {
    Clock::time_point due;
    int socket;
    sockaddr_in to;
    std::string bytes;
  };

  static int Bind(uint16_t port) {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    return fd;
  }
  static uint64_t Key(const sockaddr_in& a) {
    return (static_cast<uint64_t>(a.sin_addr.s_addr) << 16) | a.sin_port;
  }

  // Loss, then a delay of half the round trip with jitter.
  void Schedule(int socket, const sockaddr_in& to, std::string bytes) {
    LinkShape shape;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      shape = shape_;
    }
    if (std::uniform_real_distribution<double>(0, 1)(rng_) < shape.loss) {
      ++dropped_;
      return;
    }
    int delay = shape.round_trip_ms / 2;
    if (shape.jitter_ms > 0)
      delay += std::uniform_int_distribution<int>(-shape.jitter_ms, shape.jitter_ms)(rng_);
    if (delay < 0) delay = 0;
    pending_.push_back(
        {Clock::now() + std::chrono::milliseconds(delay), socket, to, std::move(bytes)});
  }

  void Receive(int fd, bool from_client) {
    char buffer[4096];
    sockaddr_in from{};
    socklen_t len = sizeof from;
    const ssize_t n =
        recvfrom(fd, buffer, sizeof buffer, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &len);
    if (n < 0) return;
    std::string bytes(buffer, static_cast<size_t>(n));
    (from_client ? bytes_up_ : bytes_down_) += static_cast<uint64_t>(n);
    if (from_client) {
      Client& client = clients_[Key(from)];
      if (client.upstream < 0) {
        client.address = from;
        client.upstream = Bind(0);
      }
      sockaddr_in host{};
      host.sin_family = AF_INET;
      host.sin_port = htons(host_port_);
      host.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      Schedule(client.upstream, host, std::move(bytes));
    } else {
      for (auto& [key, client] : clients_)
        if (client.upstream == fd) Schedule(listen_, client.address, std::move(bytes));
    }
  }

  void Deliver() {
    const auto now = Clock::now();
    for (size_t i = 0; i < pending_.size();) {
      const bool held = hold_down_ && pending_[i].socket == listen_;
      if (pending_[i].due <= now && !held) {
        const Pending& p = pending_[i];
        sendto(p.socket, p.bytes.data(), p.bytes.size(), 0,
               reinterpret_cast<const sockaddr*>(&p.to), sizeof p.to);
        ++forwarded_;
        pending_.erase(pending_.begin() + static_cast<long>(i));
      } else {
        ++i;
      }
    }
  }

  void Run() {
    while (!stop_) {
      std::vector<pollfd> fds{{listen_, POLLIN, 0}};
      for (auto& [key, client] : clients_) fds.push_back({client.upstream, POLLIN, 0});
      poll(fds.data(), fds.size(), 1);
      for (size_t i = 0; i < fds.size(); ++i)
        if (fds[i].revents & POLLIN) Receive(fds[i].fd, i == 0);
      Deliver();
    }
  }

  uint16_t host_port_;
  LinkShape shape_;
  std::mt19937 rng_;
  std::mutex mutex_;
  int listen_ = -1;
  uint16_t port_ = 0;
  std::map<uint64_t, Client> clients_;
  std::vector<Pending> pending_;
  std::atomic<bool> stop_{false}, hold_down_{false};
  std::atomic<uint64_t> forwarded_{0}, dropped_{0}, bytes_up_{0}, bytes_down_{0};
  std::thread thread_;
};

}  // namespace net_test
