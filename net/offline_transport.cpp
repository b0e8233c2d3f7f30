// The transport of the browser build: a page cannot open sockets, so every
// listen and connect is refused with the reason, and the LAN listing finds
// nothing; hosting never starts, so no router is ever asked.  The rest of
// network play is compiled as on the desktop and simply never gets a peer.
#include "game/gameform.h"
#include "net/discovery.h"
#include "net/net.h"
#include "net/port_forward.h"
#include "net/session.h"
#include "platform/text_codec.h"

namespace net {

bool NetworkPlayBuiltIn() { return false; }

std::string NoNetworkPlayText() { return platform::Cp1251("в браузере сетевой игры нет"); }

bool InitEnet() { return false; }

struct Session::Impl {};

Session::Session() : impl_(std::make_unique<Impl>()) {}
Session::~Session() = default;

bool Session::Listen(uint16_t, std::string* error) {
  *error = NoNetworkPlayText();
  return false;
}

bool Session::Connect(const std::string&, uint16_t, std::string* error) {
  *error = NoNetworkPlayText();
  return false;
}

void Session::AnswerDatagrams(Answerer) {}
void Session::Poll(std::vector<SessionEvent>*) {}
void Session::Send(PeerId, const std::string&, bool) {}
void Session::Flush() {}
void Session::Disconnect(PeerId) {}
void Session::Close() {}
PeerStats Session::Stats(PeerId) const { return PeerStats(); }
size_t Session::Backlog(PeerId) const { return 0; }

std::vector<LanGame> FindLanGames(const std::string&, uint16_t, std::chrono::milliseconds) {
  return {};
}

PortForward::PortForward(uint16_t port) : port_(port) {}
PortForward::~PortForward() = default;
ForwardStatus PortForward::Status() const { return ForwardStatus(); }

bool IsPrivateAddress(const std::string&) { return false; }

}  // namespace net
