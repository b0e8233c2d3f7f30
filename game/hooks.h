// Calls from the game up to the console.  The game cannot include the
// console; it installs these when the game starts (console::InstallHooks).
// An empty hook does nothing.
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
};

}  // namespace game
