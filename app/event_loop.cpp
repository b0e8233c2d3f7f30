#include "app/event_loop.h"

#include <unistd.h>

#include <climits>
#include <cstdio>

#include "app/command_line.h"
#include "app/frame_loop.h"
#include "app/gamepads.h"
#include "app/pause.h"
#include "app/startup.h"
#include "game/gameform.h"
#include "game/world/player.h"
#include "net/net.h"
#include "platform/backend.h"
#include "platform/text_codec.h"

namespace app {

// Key and mouse events go to their handlers; a window close ends the loop.
void DispatchEvent(TGameform& g, const platform::Event& event) {
  using Type = platform::Event::Type;
  switch (event.type) {
    case Type::KeyDown:
      FormKeyDown(g, event.key, event.shift);
      break;
    case Type::MouseDown:
      if (!MatchPaused(g) && !net::TakeMouseButton(g, event.button, true))
        world::ScrMouseDown(g, event.button);
      break;
    case Type::MouseUp:
      if (!net::TakeMouseButton(g, event.button, false)) world::ScrMouseUp(g, event.button);
      break;
    case Type::Close:
      g.RequestQuit();
      break;
    case Type::KeyUp:
      break;
    case Type::PadDown:
    case Type::PadAdded:
    case Type::PadRemoved:
      HandlePadEvent(g, event);
      break;
  }
}

// A start-up that failed has said why on the console (and so in
// conlog.txt); a user at a terminal reads it there too.
void PrintStartUpFailure(const TGameform& g) {
  for (const std::string& line : StartUpFailure(g))
    std::fprintf(stderr, "klatsboy: %s\n", line.c_str());
}

std::string ExecutableDir() {
  char buffer[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
  if (n <= 0) return ".";
  std::string path(buffer, static_cast<size_t>(n));
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

void RunEventLoop(TGameform& g) {
  uint64_t last_frame = g.backend.NowMs();
  while (!g.quit_requested) {
    platform::Event event;
    while (!g.quit_requested && g.backend.PollEvent(&event)) DispatchEvent(g, event);
    if (g.quit_requested) break;
    const uint64_t interval = static_cast<uint64_t>(g.settings.maxfps > 0 ? g.settings.maxfps : 0);
    const uint64_t now = g.backend.NowMs();
    // The timer runs only while the window is active; a late event still
    // advances the game by exactly one frame.
    if (g.backend.Active() && now - last_frame >= interval) {
      last_frame = now;
      TimeTimer(g);
      continue;
    }
    g.backend.WaitUntil(g.backend.Active() ? last_frame + interval : now + 50);
  }
}

int RunGame(const CommandLine& line, const std::vector<std::string>& args) {
  std::unique_ptr<platform::Backend> backend = platform::MakeSdlBackend(line.window_scale);
  if (!backend) {
    std::fprintf(stderr, "klatsboy: cannot open a window\n");
    return 1;
  }
  TGameform g(*backend, ExecutableDir());
  g.folders =
      paths::Locate(g.base_dir, {line.base_dir, line.home_dir}, paths::CurrentEnvironment());
  g.menu.FullScreen = line.full_screen ? 1 : 0;
  const bool started = StartUp(g, args);
  if (started)
    RunEventLoop(g);
  else
    PrintStartUpFailure(g);
  FormDestroy(g);
  return started ? 0 : 1;
}

}  // namespace app
