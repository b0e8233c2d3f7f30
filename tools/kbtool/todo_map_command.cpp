// Placeholder until the map subcommand lands.
#include <cstdio>

#include "tools/kbtool/commands.h"

namespace kbtool {
int MapCommand(const std::vector<std::string>&) {
  std::fprintf(stderr, "kbtool map: not available in this build\n");
  return 2;
}
}  // namespace kbtool
