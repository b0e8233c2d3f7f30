// Console commands of network play, run from the command table
// (console/commands.cpp) like every other command.
//   host [port]                 start hosting (default port kDefaultPort)
//   connect <address>[:port]    join as player 2
//   spectate <address>[:port]   join as a spectator
//   disconnect                  leave the network
//   netstatus                   round trip, loss, frames behind, bad packets
#pragma once

#include "console/command_words.h"

namespace app {
class TGameform;
}

namespace net {

void HostCommand(app::TGameform& g, const console::CommandWords& w);
void ConnectCommand(app::TGameform& g, const console::CommandWords& w);
void SpectateCommand(app::TGameform& g, const console::CommandWords& w);
void DisconnectCommand(app::TGameform& g, const console::CommandWords& w);
void NetStatusCommand(app::TGameform& g, const console::CommandWords& w);

}  // namespace net
