// The router's side of hosting: one worker thread per PortForward finds
// the router, asks for the forwarding, keeps it while the host runs and
// removes it at the end.  The frame loop sees only the status it shares.
#include "net/port_forward.h"

#include <arpa/inet.h>
#include <miniupnpc/miniupnpc.h>
#include <miniupnpc/upnpcommands.h>
#include <natpmp.h>
#include <sys/select.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

namespace net {

namespace {

using Clock = std::chrono::steady_clock;

// A UPnP search waits this long for answers, NAT-PMP (tried after it)
// this long for each answer.  A router slower than kRouterWait still
// forwards the port, after the game has said that none answered.
constexpr int kUpnpSearchMs = 1200;
constexpr auto kNatPmpWait = std::chrono::milliseconds(2500);
// NAT-PMP forwards for a lifetime; the worker renews at half of it.
constexpr uint32_t kNatPmpLifetime = 3600;
constexpr char kDescription[] = "Klatsboy";

// Which routers may be asked (KB_ROUTER).
struct RouterChoice {
  bool off = false;
  bool search = true;                       // discover them on the network
  std::string upnp_description;             // or only this UPnP router
  std::optional<in_addr_t> natpmp_gateway;  // or only this NAT-PMP router
};

RouterChoice ChoiceFromEnvironment() {
  RouterChoice choice;
  const char* value = std::getenv("KB_ROUTER");
  if (!value || !*value) return choice;
  const std::string text = value;
  choice.search = false;
  const std::string natpmp = "natpmp:";
  in_addr address{};
  if (text.rfind("http://", 0) == 0)
    choice.upnp_description = text;
  else if (text.rfind(natpmp, 0) == 0 &&
           inet_pton(AF_INET, text.c_str() + natpmp.size(), &address) == 1)
    choice.natpmp_gateway = address.s_addr;
  else
    choice.off = true;  // "none", or anything not understood: never ask blindly
  return choice;
}

// Workers still running, by the order they started: a worker talks to
// the router only once every older one has ended, so that a host started
// again on the same port is never undone by the removal of the one before.
// The process's end waits for their removals.  Never freed: a worker may
// outlive main.
struct Workers {
  std::mutex mutex;
  std::condition_variable changed;
  std::set<uint64_t> running;
  uint64_t next = 0;

  uint64_t Enter() {
    std::lock_guard<std::mutex> lock(mutex);
    running.insert(next);
    return next++;
  }
  void Leave(uint64_t worker) {
    std::lock_guard<std::mutex> lock(mutex);
    running.erase(worker);
    changed.notify_all();
  }
  void WaitForOlder(uint64_t worker) {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [&] { return *running.begin() == worker; });
  }
};

Workers& RunningWorkers() {
  static Workers* workers = new Workers;
  return *workers;
}

struct WaitForWorkersAtExit {
  ~WaitForWorkersAtExit() {
    Workers& w = RunningWorkers();
    std::unique_lock<std::mutex> lock(w.mutex);
    w.changed.wait_for(lock, kRemovalWait, [&] { return w.running.empty(); });
  }
} wait_for_workers_at_exit;

// A router that forwards one UDP port.
class Router {
 public:
  virtual ~Router() = default;
  virtual const char* Method() const = 0;
  // false when the router refused.
  virtual bool Forward(uint16_t port) = 0;
  virtual std::string PublicAddress() = 0;
  virtual void Remove(uint16_t port) = 0;
  // How often the forwarding must be asked again; zero: never.
  virtual std::chrono::seconds RenewEvery() const { return std::chrono::seconds(0); }
};

class UpnpRouter : public Router {
 public:
  // The first connected Internet gateway found by a search, or the one
  // described at `description`.
  static std::unique_ptr<UpnpRouter> Find(const std::string& description) {
    auto router = std::unique_ptr<UpnpRouter>(new UpnpRouter);
    if (!description.empty()) {
      if (UPNP_GetIGDFromUrl(description.c_str(), &router->urls_, &router->data_, router->lan_,
                             sizeof router->lan_) != 1)
        return nullptr;
      return router;
    }
    int error = 0;
    UPNPDev* devices = upnpDiscoverDevice("urn:schemas-upnp-org:device:InternetGatewayDevice:1",
                                          kUpnpSearchMs, nullptr, nullptr, 0, 0, 2, &error);
    const int found = devices ? UPNP_GetValidIGD(devices, &router->urls_, &router->data_,
                                                 router->lan_, sizeof router->lan_)
                              : 0;
    freeUPNPDevlist(devices);
    // 2 and 3: a device, but no connected Internet gateway.
    return found == 1 ? std::move(router) : nullptr;
  }
  ~UpnpRouter() override { FreeUPNPUrls(&urls_); }

  const char* Method() const override { return "UPnP"; }
  bool Forward(uint16_t port) override {
    const std::string p = std::to_string(port);
    return UPNP_AddPortMapping(urls_.controlURL, data_.first.servicetype, p.c_str(), p.c_str(),
                               lan_, kDescription, "UDP", nullptr, "0") == UPNPCOMMAND_SUCCESS;
  }
  std::string PublicAddress() override {
    char address[40] = {};
    if (UPNP_GetExternalIPAddress(urls_.controlURL, data_.first.servicetype, address) !=
        UPNPCOMMAND_SUCCESS)
      return {};
    return address;
  }
  void Remove(uint16_t port) override {
    UPNP_DeletePortMapping(urls_.controlURL, data_.first.servicetype, std::to_string(port).c_str(),
                           "UDP", nullptr);
  }

 private:
  UpnpRouter() = default;
  UPNPUrls urls_{};
  IGDdatas data_{};
  char lan_[64] = {};
};

class NatPmpRouter : public Router {
 public:
  // The default gateway, or `gateway`, if it answers NAT-PMP within
  // kNatPmpWait.
  static std::unique_ptr<NatPmpRouter> Find(std::optional<in_addr_t> gateway) {
    auto router = std::unique_ptr<NatPmpRouter>(new NatPmpRouter);
    if (initnatpmp(&router->natpmp_, gateway ? 1 : 0, gateway.value_or(0)) != 0) return nullptr;
    router->open_ = true;
    natpmpresp_t answer{};
    if (sendpublicaddressrequest(&router->natpmp_) < 0 || !router->Answer(&answer)) return nullptr;
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &answer.pnu.publicaddress.addr, text, sizeof text);
    router->public_address_ = text;
    return router;
  }
  ~NatPmpRouter() override {
    if (open_) closenatpmp(&natpmp_);
  }

  const char* Method() const override { return "NAT-PMP"; }
  bool Forward(uint16_t port) override { return Ask(port, port, kNatPmpLifetime); }
  std::string PublicAddress() override { return public_address_; }
  // A lifetime of zero removes the forwarding (the public port is then zero).
  void Remove(uint16_t port) override { Ask(port, 0, 0); }
  std::chrono::seconds RenewEvery() const override {
    return std::chrono::seconds(kNatPmpLifetime / 2);
  }

 private:
  NatPmpRouter() = default;

  bool Ask(uint16_t port, uint16_t public_port, uint32_t lifetime) {
    natpmpresp_t answer{};
    return sendnewportmappingrequest(&natpmp_, NATPMP_PROTOCOL_UDP, port, public_port, lifetime) >=
               0 &&
           Answer(&answer);
  }

  // Waits for the answer to the pending request, resending as libnatpmp
  // says, until kNatPmpWait has passed; false for no answer or a refusal.
  bool Answer(natpmpresp_t* answer) {
    const auto deadline = Clock::now() + kNatPmpWait;
    for (;;) {
      const int result = readnatpmpresponseorretry(&natpmp_, answer);
      if (result != NATPMP_TRYAGAIN) return result == 0;
      const auto left = deadline - Clock::now();
      if (left <= Clock::duration::zero()) return false;
      timeval wait{};
      getnatpmprequesttimeout(&natpmp_, &wait);
      const auto left_us = std::chrono::duration_cast<std::chrono::microseconds>(left).count();
      if (wait.tv_sec * 1000000 + wait.tv_usec > left_us) {
        wait.tv_sec = left_us / 1000000;
        wait.tv_usec = left_us % 1000000;
      }
      fd_set readable;
      FD_ZERO(&readable);
      FD_SET(natpmp_.s, &readable);
      select(natpmp_.s + 1, &readable, nullptr, nullptr, &wait);
    }
  }

  natpmp_t natpmp_{};
  bool open_ = false;
  std::string public_address_;
};

std::unique_ptr<Router> FindRouter(const RouterChoice& choice) {
  if (choice.search || !choice.upnp_description.empty())
    if (auto upnp = UpnpRouter::Find(choice.upnp_description)) return upnp;
  if (choice.search || choice.natpmp_gateway)
    if (auto natpmp = NatPmpRouter::Find(choice.natpmp_gateway)) return natpmp;
  return nullptr;
}

}  // namespace

bool IsPrivateAddress(const std::string& dotted) {
  in_addr address{};
  if (inet_pton(AF_INET, dotted.c_str(), &address) != 1) return false;
  const uint32_t a = ntohl(address.s_addr);
  const auto in = [a](uint32_t network, int bits) {
    return (a >> (32 - bits)) == (network >> (32 - bits));
  };
  return in(0x0A000000, 8) || in(0xAC100000, 12) || in(0xC0A80000, 16) || in(0x64400000, 10);
}

struct PortForward::Shared {
  std::mutex mutex;
  std::condition_variable stop_asked;
  bool stop = false;
  ForwardStatus status;

  void Set(ForwardStage stage, const std::string& method = {}, const std::string& address = {}) {
    std::lock_guard<std::mutex> lock(mutex);
    status = {stage, method, address};
  }
  bool Stopping() {
    std::lock_guard<std::mutex> lock(mutex);
    return stop;
  }
  // Waits for the stop, or `period` when it is not zero; true once stopped.
  bool WaitForStop(std::chrono::seconds period) {
    std::unique_lock<std::mutex> lock(mutex);
    if (period.count() == 0)
      stop_asked.wait(lock, [&] { return stop; });
    else
      stop_asked.wait_for(lock, period, [&] { return stop; });
    return stop;
  }
};

namespace {

void Work(std::shared_ptr<PortForward::Shared> shared, uint16_t port, RouterChoice choice) {
  const std::unique_ptr<Router> router = FindRouter(choice);
  if (!router) {
    shared->Set(ForwardStage::kNoRouter);
    return;
  }
  if (shared->Stopping()) return;
  if (!router->Forward(port)) {
    shared->Set(ForwardStage::kRefused, router->Method());
    return;
  }
  shared->Set(ForwardStage::kForwarded, router->Method(), router->PublicAddress());
  while (!shared->WaitForStop(router->RenewEvery())) router->Forward(port);
  router->Remove(port);
}

}  // namespace

PortForward::PortForward(uint16_t port) : port_(port), shared_(std::make_shared<Shared>()) {
  const RouterChoice choice = ChoiceFromEnvironment();
  if (choice.off) return;
  shared_->status.stage = ForwardStage::kAsking;
  Workers& workers = RunningWorkers();
  const uint64_t worker = workers.Enter();
  std::thread([shared = shared_, port, choice, &workers, worker] {
    workers.WaitForOlder(worker);
    if (!shared->Stopping()) Work(shared, port, choice);
    workers.Leave(worker);
  }).detach();
}

PortForward::~PortForward() {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  shared_->stop = true;
  shared_->stop_asked.notify_all();
}

ForwardStatus PortForward::Status() const {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  return shared_->status;
}

}  // namespace net
