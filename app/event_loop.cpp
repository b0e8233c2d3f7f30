#include "app/event_loop.h"

#include <unistd.h>

#include <climits>
#include <cstdio>

#include "app/frame_loop.h"
#include "app/gameform1.h"
#include "app/startup.h"
#include "platform/backend.h"

namespace app {

std::string ExecutableDir() {
  char buffer[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
  if (n <= 0) return ".";
  std::string path(buffer, static_cast<size_t>(n));
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

int RunGame(const std::vector<std::string>& args) {
  std::unique_ptr<platform::Backend> backend = platform::MakeSdlBackend();
  if (!backend) {
    std::fprintf(stderr, "klatsboy: cannot open a window\n");
    return 1;
  }
  TGameform g(*backend, ExecutableDir());
  FormCreate(g, args);
  // The event loop itself lands with the frame loop.
  FormDestroy(g);
  return 0;
}

}  // namespace app
