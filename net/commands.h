// Console commands of network play: each with its name, help line and
// handler in one table here, registered into the console's command table at
// start-up (InstallHooks, called by app::FormCreate).
//   host [port]                 start hosting (default port kDefaultPort)
//   connect <address>[:port]    join as player 2
//   spectate <address>[:port]   join as a spectator
//   disconnect                  leave the network
//   netstatus                   round trip, loss, frames behind, bad packets;
//                               on a host also the address for friends
//   netlist [address[:port]]    games on the local network (a broadcast
//                               query, or one sent to the address given)
#pragma once

#include <string>

namespace game {
class TGameform;
}

namespace net {

// Registers the network commands with the console (once a process; later
// calls change nothing).
void InstallHooks(game::TGameform& g);

}  // namespace net
