// Start-up and shutdown of the game object.
#pragma once

#include <string>
#include <vector>

namespace app {

class TGameform;

// FormCreate: every start-up step in order.  Returns false when a required
// resource is missing or no player model loads (the message is in the
// console lines and the game has been asked to quit).
bool FormCreate(TGameform& g, const std::vector<std::string>& args);
// FormDestroy: stop any recording, write config.cfg (only when the start-up
// ran it) and conlog.txt.
void FormDestroy(TGameform& g);

}  // namespace app
