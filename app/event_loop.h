// The event loop of the real game: events to the handlers, the frame timer,
// shutdown.
#pragma once

#include <string>
#include <vector>

namespace app {

class TGameform;

// Runs the game in a window until it closes; returns the exit status.
int RunGame(const std::vector<std::string>& args);
// The folder of the running executable (which holds baseru/).
std::string ExecutableDir();
// Events and timer until the game is asked to quit.
void RunEventLoop(TGameform& g);

}  // namespace app
