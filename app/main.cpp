// The game: start-up, the event loop with the 25 ms frame timer, shutdown.
#include <cstdio>
#include <string>
#include <vector>

#include "app/event_loop.h"
#include "platform/main_guard.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return platform::RunGuarded("klatsboy", [&] { return app::RunGame(args); });
}
