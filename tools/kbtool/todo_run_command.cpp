// Placeholder until the run subcommand lands.
#include <cstdio>

#include "tools/kbtool/commands.h"

namespace kbtool {
int RunCommand(const std::vector<std::string>&) {
  std::fprintf(stderr, "kbtool run: not available in this build\n");
  return 2;
}
}  // namespace kbtool
