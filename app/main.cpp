// The game: the command line, then start-up, the event loop with the 25 ms
// frame timer, shutdown (in a web page, the page's frame loop instead).
#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/event_loop.h"
#ifdef __EMSCRIPTEN__
#include "app/web_page.h"
#endif
#include "platform/main_guard.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return platform::RunGuarded("klatsboy", [&] {
    app::CommandLine line;
    std::string error;
    if (!app::ParseCommandLine(args, &line, &error)) {
      std::fprintf(stderr, "klatsboy: %s\n%s\n", error.c_str(), app::UsageLine().c_str());
      return 2;
    }
    if (line.help || line.version) {
      std::fputs((line.help ? app::HelpText() : app::VersionText()).c_str(), stdout);
      return 0;
    }
#ifdef __EMSCRIPTEN__
    return app::RunGameInPage(line, args);
#else
    return app::RunGame(line, args);
#endif
  });
}
