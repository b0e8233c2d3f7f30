/*
 * Runs the windowed game from opening the back end to its exit status. RunGame builds the form,
 * locates the folders and starts up, then hands over to RunEventLoop, which alternates loop steps
 * with waits until quit_requested is set.
 */
#include "app/event_loop.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>

#include "app/command_line.h"
#include "app/frame_loop.h"
#include "app/loop_step.h"
#include "app/startup.h"
#include "game/gameform.h"
#include "platform/backend.h"

namespace app {

// A start-up that failed has said why on the console (and so in
// conlog.txt); a user at a terminal reads it there too.
void PrintStartUpFailure(const TGameform& g) {
  for (const std::string& line : StartUpFailure(g))
    std::fprintf(stderr, "klatsboy: %s\n", line.c_str());
}

std::string ExecutableDir() {
  char buffer[PATH_MAX];
  // readlink writes no terminating zero, so the path is built from the returned length.
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
  if (n <= 0) return ".";
  std::string path(buffer, static_cast<size_t>(n));
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

void RunEventLoop(TGameform& g) {
  FramePace pace(FramePace::Kind::kWindow, g.backend.NowMs());
  while (!g.quit_requested) {
    if (LoopStep(g, pace) > 0 || g.quit_requested) continue;
    // A negative setting would turn into a huge unsigned interval, so it counts as 0.
    const uint64_t interval = static_cast<uint64_t>(std::max(g.settings.maxfps, 0));
    g.backend.WaitUntil(pace.WakeMs(g.backend.NowMs(), interval, FramesRun(g)));
  }
}

int RunGame(const CommandLine& line, const std::vector<std::string>& args) {
  std::unique_ptr<platform::Backend> backend = platform::MakeSdlBackend(line.window_scale);
  if (!backend) {
    std::fprintf(stderr, "klatsboy: cannot open a window\n");
    return 1;
  }
  // The form works on *backend, which is declared first and so is destroyed after it.
  TGameform g(*backend, ExecutableDir());
  g.folders =
      paths::Locate(g.base_dir, {line.base_dir, line.home_dir}, paths::CurrentEnvironment());
  g.menu.FullScreen = line.full_screen ? 1 : 0;
  const bool started = StartUp(g, args);
  if (started)
    RunEventLoop(g);
  else
    PrintStartUpFailure(g);
  // Runs after a failed start-up too, once its messages are printed.
  FormDestroy(g);
  return started ? 0 : 1;
}

}  // namespace app
