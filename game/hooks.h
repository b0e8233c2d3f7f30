// Calls from the game up to the floors above it.  The game cannot include
// the console, network play or the screens; the console and the screens
// install theirs when the game starts (console::InstallHooks,
// app::InstallScreens), network play its parts of the match frame when a
// role starts.  An empty hook does nothing.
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
  // The notice line shows this text (Windows-1251): g.Report, and a silent
  // replay restart that failed.
  void (*show_notice)(TGameform& g, const std::string& text_cp1251) = nullptr;
  // A match or replay starts (ResetWorld): the screens forget what they
  // kept of the last one.
  void (*world_reset)(TGameform& g) = nullptr;
  // Network play ended and sent the game back to the main menu: its cursor
  // goes to the first item.
  void (*first_menu_item)(TGameform& g) = nullptr;
};

}  // namespace game
