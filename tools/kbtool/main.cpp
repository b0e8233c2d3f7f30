// kbtool: the headless tool.  Subcommands live in their own files and
// register in the table below.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/event_loop.h"
#include "paths/paths.h"
#include "platform/main_guard.h"
#include "tools/kbtool/commands.h"

namespace {

// One row of the table: the word that selects the command, the function that gets the arguments
// after it, and the text Usage prints.
struct Command {
  const char* name;
  int (*run)(const std::vector<std::string>& args);
  const char* usage;
};

const Command kCommands[] = {
    {"run", kbtool::RunCommand, "run [--data DIR] [--seed N] [--frames N] --events FILE"},
    {"map", kbtool::MapCommand,
     "map build <picture.png> <map.txt> -o <out.kmp> | map export <in.kmp> -o <dir> | map check "
     "<in.kmp>"},
    {"demo", kbtool::DemoCommand,
     "demo info <file> | demo run <file> [--data DIR] | demo video <file> -o <out.mp4|out.webm> "
     "[--data DIR] [--scale N] [--from S] [--to S] [--png DIR]"},
    {"sheet", kbtool::SheetCommand, "sheet <graph.dx> <out.png>"},
    {"dx", kbtool::DxCommand, "dx list <file>"},
    {"soak", kbtool::SoakCommand,
     "soak --minutes N [--frames N] [--data DIR] [--seed N] [--rss-limit-mb N]"},
};

void Usage() {
  std::fprintf(stderr, "usage: kbtool <command> ...\n");
  for (const Command& c : kCommands) std::fprintf(stderr, "  kbtool %s\n", c.usage);
}

// Returns the command's own exit status, or 2 when the command is absent or unknown.
int Dispatch(int argc, char** argv) {
  if (argc < 2) {
    Usage();
    return 2;
  }
  // Drops the program name and the command: "kbtool dx list a.dx" passes {"list", "a.dx"}. The
  // argc check above has to come first, or the range would start past its end.
  std::vector<std::string> args(argv + 2, argv + argc);
  for (const Command& c : kCommands)
    if (std::strcmp(argv[1], c.name) == 0) return c.run(args);
  Usage();
  return 2;
}

}  // namespace

namespace kbtool {

std::string DefaultDataDir() {
  // The game's own rule for its base folder, without a home folder.
  const paths::Folders folders = paths::Locate(app::ExecutableDir(), {}, {});
  // parent_path works on the text alone: "a/b" becomes "a", but "a/b/" only loses its final
  // separator.
  return std::filesystem::path(folders.base).parent_path().string();
}

// Returns the exit status 1 so that a caller can report and leave in one statement; usage errors
// return 2 instead.
int InputError(const std::string& file, const std::string& reason) {
  std::fprintf(stderr, "kbtool: %s: %s\n", file.c_str(), reason.c_str());
  return 1;
}

}  // namespace kbtool

int main(int argc, char** argv) {
  // The whole command runs inside the guard, argument handling included.
  return platform::RunGuarded("kbtool", [&] { return Dispatch(argc, argv); });
}
