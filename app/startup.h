// Start-up and shutdown of the game object.
#pragma once

#include <string>
#include <vector>

namespace game {
class TGameform;
}

namespace app {

using game::TGameform;

// FormCreate: every start-up step in order.  Returns false when a required
// resource is missing or no player model loads (the message is in the
// console lines and the game has been asked to quit).
bool FormCreate(TGameform& g, const std::vector<std::string>& args);
// FormCreate as a program starts the game: a quit asked for before the
// configuration script ran is a failed start-up (a missing file), one
// asked for by the script is a clean exit.  False when it failed.
bool StartUp(TGameform& g, const std::vector<std::string>& args);
// Why a failed start-up failed: its console lines after the title and the
// date, without the echoes of commands, in UTF-8.
std::vector<std::string> StartUpFailure(const TGameform& g);
// FormDestroy: stop any recording, write config.cfg (only when the start-up
// ran it) and conlog.txt.
void FormDestroy(TGameform& g);

}  // namespace app
