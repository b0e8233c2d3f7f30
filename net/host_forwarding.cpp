// The host's router, as the player sees it: the address friends type, and
// one plain notice of how the forwarding went.
#include "game/gameform.h"
#include "net/net.h"
#include "net/roles.h"
#include "platform/text_codec.h"

namespace net {

namespace {

// What the player should take the router to have done: a router silent
// for kRouterWait counts as none, whatever the worker still tries.
ForwardStage ShownStage(const NetState& s, const ForwardStatus& status) {
  if (status.stage == ForwardStage::kAsking && Clock::now() - s.hosting_since >= kRouterWait)
    return ForwardStage::kNoRouter;
  return status.stage;
}

std::string PortText(const NetState& s) { return std::to_string(s.forward->Port()); }

}  // namespace

std::string FriendsAddressLine(const game::TGameform& g) {
  const NetState* s = g.net.get();
  if (!s || s->role != NetRole::kHost || !s->forward) return {};
  const ForwardStatus status = s->forward->Status();
  const std::string head = platform::Cp1251("адрес для друзей: ");
  switch (ShownStage(*s, status)) {
    case ForwardStage::kOff:
      return {};
    case ForwardStage::kAsking:
      return head + platform::Cp1251("спрашиваем роутер...");
    case ForwardStage::kForwarded:
      if (status.public_address.empty())
        return head + platform::Cp1251("неизвестен, порт проброшен (") + status.method + ")";
      // Friends cannot reach a private address: another router stands in front.
      return head + status.public_address + ":" + PortText(*s) + " (" +
             (IsPrivateAddress(status.public_address) ? platform::Cp1251("двойной NAT")
                                                      : status.method) +
             ")";
    case ForwardStage::kRefused:
      return head + platform::Cp1251("роутер отказал, пробросьте порт вручную");
    case ForwardStage::kNoRouter:
      return head + platform::Cp1251("роутер не ответил, пробросьте порт вручную");
  }
  return {};
}

void TellForwarding(game::TGameform& g, NetState& s) {
  if (!s.forward) return;
  const ForwardStatus status = s.forward->Status();
  const ForwardStage stage = ShownStage(s, status);
  if (stage == ForwardStage::kAsking || stage == ForwardStage::kOff || stage == s.forward_told)
    return;
  s.forward_told = stage;
  const std::string port = PortText(s);
  switch (stage) {
    case ForwardStage::kForwarded:
      ShowNotice(g, platform::Cp1251("Порт проброшен, ") + FriendsAddressLine(g));
      break;
    case ForwardStage::kRefused:
      ShowNotice(g, platform::Cp1251("Роутер отказался пробросить UDP-порт ") + port +
                        platform::Cp1251(": пробросьте его вручную"));
      break;
    default:
      ShowNotice(g, platform::Cp1251("Роутер не ответил за 2 с: пробросьте UDP-порт ") + port +
                        platform::Cp1251(" вручную"));
      break;
  }
}

}  // namespace net
