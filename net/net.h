// Network play: the game's side of it.  The host runs the live match and
// streams each frame's demo records; a client is player 2, sending its
// controls every frame and showing the match through the demo replay;
// spectators only watch.  All state lives in TGameform::net (NetState);
// nothing here runs unless a network role has been started.
//
// The frame loop and the event loop call the hooks below, on the game's
// one thread (the match frame's through game::Hooks, which StartHost and
// StartClient install):
//   BeforeFrame    at every timer event, before the frame: packets in,
//                  the client's controls out, silent peers dropped;
//   FramesToPlay   a client in a streamed match: how many match frames to
//                  run now (0 while waiting for the host);
//   ReadStreamFrame  match frame step 1 of a streamed match;
//   PredictOwnPlayer  match frame step 5 of a streamed match;
//   RemoteCommand  match frame step 5 on the host: player 2's command;
//   StreamFrame    match frame step 16 on the host;
//   AfterFrame     after the frame: the host's frames out;
//   TakeMouseButton  mouse buttons, before the game sees them;
//   ShowNotice     news for the player: the game's notice line and console.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "net/packets.h"
#include "net/prediction.h"

namespace game {
class TGameform;
struct PlayerCommand;
}  // namespace game

namespace net {

struct NetState;

// Whether this build has a transport: the browser build has none, and
// says so with NoNetworkPlayText (Windows-1251; empty where it has one).
bool NetworkPlayBuiltIn();
std::string NoNetworkPlayText();

// Both end any earlier role.  false with *error (Windows-1251) when the
// port or address is unusable.
bool StartHost(game::TGameform& g, uint16_t port, std::string* error);
bool StartClient(game::TGameform& g, const std::string& address, uint16_t port, Role role,
                 std::string* error);
// Leaves the network: peers are told, the state is dropped.
void Stop(game::TGameform& g);

bool IsHost(const game::TGameform& g);
bool IsClient(const game::TGameform& g);
// A client that has been welcomed by its host.
bool IsWelcomed(const game::TGameform& g);
// The host has a player 2 connected.
bool HasPlayer(const game::TGameform& g);
// A client whose link is gone (refused, timed out, host left).
bool ClientEnded(const game::TGameform& g);

void BeforeFrame(game::TGameform& g);
void AfterFrame(game::TGameform& g);

bool IsStreamReplay(const game::TGameform& g);
int FramesToPlay(game::TGameform& g);
void ReadStreamFrame(game::TGameform& g);
// Match frame step 5 of a streamed match, after the replay's: a client
// playing player 2 draws him where its own inputs have taken him
// (net/prediction.h).
void PredictOwnPlayer(game::TGameform& g);

// On the host: player 2's command of this frame from the client's next
// input (net/input_queue.h); the match frame's controls step asks it
// through game::Hooks::remote_command.
void RemoteCommand(game::TGameform& g, game::PlayerCommand* player2);
bool StreamsFrames(const game::TGameform& g);
void StreamFrame(game::TGameform& g, const uint8_t frame[kFrameBytes]);

// A client playing player 2: how its prediction has fared this link.
std::optional<PredictionStats> OwnPrediction(const game::TGameform& g);

// true when the network took the button (the client's player 2, or the
// host's mouse, which no longer steers player 2).
bool TakeMouseButton(game::TGameform& g, int button, bool down);

// A line of text shown for a few seconds over whatever is drawn.
void ShowNotice(game::TGameform& g, const std::string& cp1251);

// "netstatus": the role, peers, round trip, loss, frames behind, dropped
// packets, and on a host the address for friends; one console line each.
void AddStatusLines(game::TGameform& g);

// "адрес для друзей: ..." on a host: the router's public address and the
// port, or what to do when the router did not forward it; empty on a
// client, or when no router is asked.
std::string FriendsAddressLine(const game::TGameform& g);

// Parses "address[:port]"; false for an empty address or a bad port.
bool ParseAddress(const std::string& text, std::string* address, uint16_t* port);

}  // namespace net
