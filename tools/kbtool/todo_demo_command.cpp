// Placeholder until the demo subcommand lands.
#include <cstdio>

#include "tools/kbtool/commands.h"

namespace kbtool {
int DemoCommand(const std::vector<std::string>&) {
  std::fprintf(stderr, "kbtool demo: not available in this build\n");
  return 2;
}
}  // namespace kbtool
