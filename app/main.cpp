// The game: start-up, the event loop with the 25 ms frame timer, shutdown.
#include <cstdio>
#include <string>
#include <vector>

#include "app/event_loop.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return app::RunGame(args);
}
