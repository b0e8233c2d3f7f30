// The two sides of network play, each one file: net/host.cpp and
// net/client.cpp.  net/net.cpp starts and stops them and forwards the
// game's hooks; only net/ includes this header.
#pragma once

#include <string>

#include "net/net_state.h"

namespace game {
class TGameform;
}

namespace net {

// Sends one message and counts its bytes.
void SendMessage(NetState& s, PeerId peer, const Message& m, bool reliable);

void HostReceive(game::TGameform& g, NetState& s, const SessionEvent& event);
void HostTick(game::TGameform& g, NetState& s);
void HostSendFrames(game::TGameform& g, NetState& s);
// Tells the player, once, how the router's forwarding went (or that no
// router answered within kRouterWait).
void TellForwarding(game::TGameform& g, NetState& s);

void ClientReceive(game::TGameform& g, NetState& s, const SessionEvent& event);
void ClientTick(game::TGameform& g, NetState& s);
// Ends the client's link with a reason shown on screen and in the console.
void EndClient(game::TGameform& g, NetState& s, const std::string& reason_cp1251);

}  // namespace net
