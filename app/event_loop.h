// The event loop of the real game: events to the handlers, the frame timer,
// shutdown.
#pragma once

#include <string>
#include <vector>

namespace game {
class TGameform;
}
namespace platform {
struct Event;
}

namespace app {

using game::TGameform;
struct CommandLine;

// Runs the game in a window until it closes; returns the exit status.  args
// are the raw arguments, which start-up reads as well ("bit8").
int RunGame(const CommandLine& line, const std::vector<std::string>& args);
// The folder of the running executable.
std::string ExecutableDir();
// Events and timer until the game is asked to quit.
void RunEventLoop(TGameform& g);
// One event to its handler: keys, mouse buttons, controllers, the close.
void DispatchEvent(TGameform& g, const platform::Event& event);
// Says on standard error why the start-up failed.
void PrintStartUpFailure(const TGameform& g);

}  // namespace app
