// Placeholder until the dx subcommand lands.
#include <cstdio>

#include "tools/kbtool/commands.h"

namespace kbtool {
int DxCommand(const std::vector<std::string>&) {
  std::fprintf(stderr, "kbtool dx: not available in this build\n");
  return 2;
}
int SheetCommand(const std::vector<std::string>&) {
  std::fprintf(stderr, "kbtool sheet: not available in this build\n");
  return 2;
}
}  // namespace kbtool
