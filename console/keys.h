// Key names and bindings.
//
// KeyName and KeyCodeByName translate through one table of 103 names; the
// key-binding screen, the config writer and the bind command use them.
// Bind changes only slot 0 of KeyAssignment; SetDefaultKeys clears every
// slot and puts the default keys into slot 0.
#pragma once

#include <string>
#include <vector>

namespace game {
class TGameform;
}

namespace console {

// Name of a virtual-key code, or "" when it has none.
std::string KeyName(int code);
// Code of an exact (upper-case) name, or 0.
int KeyCodeByName(const std::string& name);
// The bind command: key name (any case) and action name (lowered).
void Bind(game::TGameform& g, const std::string& key_name, const std::string& action);
// Lines 1..12 of config.cfg: "bind <key> <action>" for slot 0 of each
// saved action, in the order the script has always kept them.
std::vector<std::string> SavedBindLines(const game::TGameform& g);
// The default KeyAssignment of start-up.
void SetDefaultKeys(game::TGameform& g);

}  // namespace console
