// kbgen: writes the game's own data into a baseru/ folder:
//   system/graph.dx, system/snd.dx, system/text.jpg, models/<folder>/...
// Deterministic: the same bytes on every run.  Usage:
//   kbgen --out <dir> [--preview <dir>] [--icons <dir>]
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/main_guard.h"
#include "tools/gen/outputs.h"

namespace {

// Returns 2 for a bad command line, 1 when a writer fails and 0 on success.
int Generate(int argc, char** argv) {
  std::string out, preview, icons;
  for (int i = 1; i < argc; ++i) {
    // An option given last, without its value, fails the i + 1 test and falls through to the usage
    // error.
    if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
      out = argv[++i];
    } else if (std::strcmp(argv[i], "--preview") == 0 && i + 1 < argc) {
      preview = argv[++i];
    } else if (std::strcmp(argv[i], "--icons") == 0 && i + 1 < argc) {
      icons = argv[++i];
    } else {
      // Clearing out makes one bad argument enough for the usage message, even after a valid
      // --out.
      out.clear();
      break;
    }
  }
  if (out.empty()) {
    std::fprintf(stderr, "usage: kbgen --out <dir> [--preview <dir>] [--icons <dir>]\n");
    return 2;
  }
  std::error_code ec;
  // With an error_code these calls do not throw for file system errors, and a folder that already
  // exists is no error.
  std::filesystem::create_directories(out + "/system", ec);
  std::filesystem::create_directories(out + "/models", ec);
  if (!preview.empty()) std::filesystem::create_directories(preview, ec);
  std::string error;
  // The chain stops at the first failure, so the writers after it do not run or touch the message
  // printed below.
  bool ok = gen::WriteTexture(out + "/system/text.jpg", preview, &error) &&
            gen::WriteModels(out + "/models", preview, &error) &&
            gen::WriteSounds(out + "/system/snd.dx", &error) &&
            gen::WriteGraph(out + "/system/graph.dx", preview, &error) &&
            (icons.empty() || gen::WriteIcons(icons, &error));
  if (!ok) {
    std::fprintf(stderr, "kbgen: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return platform::RunGuarded("kbgen", [&] { return Generate(argc, argv); });
}
