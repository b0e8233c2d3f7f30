// Port forwarding for a host behind a home router: the router is asked to
// send the game's UDP port on to this machine, and tells its public
// address, the one friends type.  UPnP IGD (libminiupnpc) first; NAT-PMP
// (libnatpmp) where no UPnP router answers.
//
// StartHost makes one PortForward for the hosted port.  A worker thread of
// its own does all the asking, so the frame loop only reads Status() (a
// copy taken under a lock) and never waits for a router.  Destroying it
// (the host stops, the game ends) tells the worker to remove the
// forwarding and end; the destructor does not wait.  When the process
// ends it waits up to kRemovalWait for workers still removing theirs.
//
// The environment variable KB_ROUTER replaces the search, for tests that
// must never touch a real network: "none" asks nothing (the stage stays
// kOff), "http://..." asks only the UPnP router whose description is at
// that URL, "natpmp:<IPv4>" only the NAT-PMP router at that address.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace net {

// How long a host waits for a router before it says that none answered.
constexpr std::chrono::seconds kRouterWait(2);
constexpr std::chrono::seconds kRemovalWait(2);

enum class ForwardStage {
  kOff,        // nothing asked (KB_ROUTER=none)
  kAsking,     // looking for a router, or asking it
  kForwarded,  // the router forwards the port
  kRefused,    // a router answered but would not forward the port
  kNoRouter,   // no router answered
};

struct ForwardStatus {
  ForwardStage stage = ForwardStage::kOff;
  std::string method;          // "UPnP" or "NAT-PMP", once a router answered
  std::string public_address;  // dotted IPv4, when the router told it
};

// A dotted IPv4 address of a private or carrier-grade NAT range: a router
// that says its public address is one stands behind another router.
bool IsPrivateAddress(const std::string& dotted);

class PortForward {
 public:
  // Starts the worker for UDP `port`.
  explicit PortForward(uint16_t port);
  // The worker removes the forwarding and ends on its own.
  ~PortForward();
  PortForward(const PortForward&) = delete;
  PortForward& operator=(const PortForward&) = delete;

  uint16_t Port() const { return port_; }
  ForwardStatus Status() const;

  struct Shared;

 private:
  uint16_t port_;
  std::shared_ptr<Shared> shared_;
};

}  // namespace net
