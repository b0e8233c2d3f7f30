// The command table: the console's actions, and a command for each of the
// setting rows of game/settings.h.
//
// The interpreter runs RunCommands for every executed line after its echo;
// the configuration writer asks SavedSettingLines for the setting lines of
// config.cfg.  Both read the setting rows, so a setting's name, range,
// query answer and saved form cannot drift apart.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/command_words.h"

namespace game {
class TGameform;
}

namespace console {

using CommandAction = void (*)(game::TGameform& g, const CommandWords& words);

// A command of a floor above the console, added to the end of the table
// (after `help`) with its help line (source text; `help` shows it in
// Windows-1251) and its handler.  Network play registers its commands at
// start-up (net::InstallHooks); a name registered again keeps its first
// entry.  Registered commands serve every game of the process.
void RegisterCommand(const char* name, const char* help, CommandAction act);

// A command as `help` lists it, in the table's order.
struct CommandHelp {
  std::string name;
  std::string help;   // source text
  bool runs = false;  // a setting row or a handler stands behind it
};
std::vector<CommandHelp> CommandList();

// Tests every command against the first word, in the table's order, with no
// early exit; a matching command sets (argument given) or answers (none).
void RunCommands(game::TGameform& g, const CommandWords& words);

// Lines 13.. of config.cfg: each setting row with a line as "<name>
// <value>", in the order of those lines.
std::vector<std::string> SavedSettingLines(game::TGameform& g);

// Three decimal digits per component, red first: "143146192".
std::string ColorDigits(uint32_t color);

}  // namespace console
