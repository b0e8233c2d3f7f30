// The event loop of the real game in a window: loop steps, waits between
// them, shutdown.
#pragma once

#include <string>
#include <vector>

#include "app/loop_step.h"

namespace game {
class TGameform;
}

namespace app {

using game::TGameform;
struct CommandLine;

// Runs the game in a window until it closes; returns the exit status.  args
// are the raw arguments, which start-up reads as well ("bit8").
int RunGame(const CommandLine& line, const std::vector<std::string>& args);
// The folder of the running executable.
std::string ExecutableDir();
// Loop steps (app/loop_step.h) until the game is asked to quit, waiting
// in between for the next frame or for input.
void RunEventLoop(TGameform& g);
// Says on standard error why the start-up failed.
void PrintStartUpFailure(const TGameform& g);

}  // namespace app
