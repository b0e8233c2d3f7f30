// Calls from the game up to the floors above it.  The game cannot include
// the console or network play; the console installs its hooks when the
// game starts (console::InstallHooks), network play its parts of the match
// frame when a role starts.  An empty hook does nothing.
#pragma once

#include <cstdint>
#include <string>

namespace game {

class TGameform;
struct PlayerCommand;

struct Hooks {
  // Runs one console line as if typed, echo included: the stop-recording
  // line of a match start, the model lines of a replay start.
  void (*run_console_line)(TGameform& g, const std::string& line) = nullptr;
  // The same commands leaving no trace on the console: no echo, no history,
  // nothing they print.  A silent replay restart runs its lines this way.
  void (*run_console_line_quietly)(TGameform& g, const std::string& line) = nullptr;
  // Network play's parts of the match frame (game/match_frame.h), set by
  // net/ when it starts; each does nothing without network play.
  // Step 1 of a replay: reads the next streamed frame; false when the
  // replay is not a streamed match (a demo file's frame is read instead).
  bool (*read_streamed_frame)(TGameform& g) = nullptr;
  // Step 5 of a replay, after the replay's controls: a client playing
  // player 2 predicts its own player.
  void (*predict_own_player)(TGameform& g) = nullptr;
  // Step 5 of a live match: on a host, player 2's command from the link
  // replaces the local devices' one.
  void (*remote_command)(TGameform& g, PlayerCommand* player2) = nullptr;
  // Step 16: whether the built frame goes to the clients, and sending it.
  bool (*streams_frames)(const TGameform& g) = nullptr;
  void (*stream_frame)(TGameform& g, const uint8_t* frame) = nullptr;
};

}  // namespace game
