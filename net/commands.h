// Console commands of network play.  Their names stand in the console's
// command table with the other commands; the console reaches them through
// the game's network-command hook, which InstallHooks sets.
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

// One network command by name; argument lowered, raw_argument as typed.
void RunNetworkCommand(game::TGameform& g, const std::string& command, const std::string& argument,
                       const std::string& raw_argument);
// Makes the game's network-command hook run RunNetworkCommand.
void InstallHooks(game::TGameform& g);

}  // namespace net
