// Placeholders for subcommands not written yet.
#include <cstdio>

#include "tools/kbtool/commands.h"

namespace kbtool {
namespace {
// Shared result of the subcommands below: the message goes to stderr, leaving stdout empty, and
// the 2 is the status SoakCommand also returns for arguments it cannot use.
int NotYet(const char* name) {
  std::fprintf(stderr, "kbtool %s: not available in this build\n", name);
  return 2;
}
}  // namespace
int RunCommand(const std::vector<std::string>&) { return NotYet("run"); }
int MapCommand(const std::vector<std::string>&) { return NotYet("map"); }
int DemoCommand(const std::vector<std::string>&) { return NotYet("demo"); }
int SheetCommand(const std::vector<std::string>&) { return NotYet("sheet"); }
int DxCommand(const std::vector<std::string>&) { return NotYet("dx"); }
}  // namespace kbtool
