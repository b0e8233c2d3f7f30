// Calls from the game up to the floors above it.  The game cannot include
// the console, network play or the screens; they install these when the
// game starts (console::InstallHooks, net::InstallHooks,
// app::InstallScreens).  An empty hook does nothing.
#pragma once

#include <string>

namespace game {

class TGameform;

struct Hooks {
  // Runs one console line as if typed, echo included: the stop-recording
  // line of a match start, the model lines of a replay start.
  void (*run_console_line)(TGameform& g, const std::string& line) = nullptr;
  // The same commands leaving no trace on the console: no echo, no history,
  // nothing they print.  A silent replay restart runs its lines this way.
  void (*run_console_line_quietly)(TGameform& g, const std::string& line) = nullptr;
  // A console command of network play (host, connect, ...), with its
  // argument lowered and as typed.
  void (*network_command)(TGameform& g, const std::string& command, const std::string& argument,
                          const std::string& raw_argument) = nullptr;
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
