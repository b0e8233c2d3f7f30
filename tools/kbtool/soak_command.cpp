// kbtool soak: bot matches, replays and console commands for a while, with
// the world's invariants checked every frame and the memory watched.  The
// engine is fuzz/harness/soak.h (the test suite runs a short one); this is
// its command line.  Prints one JSON summary line; exit 1 on any failure.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "fuzz/harness/soak.h"
#include "tools/kbtool/commands.h"

namespace kbtool {

namespace {

constexpr const char* kUsage =
    "usage: kbtool soak --minutes N [--frames N] [--data DIR holding baseru/] [--seed N] "
    "[--rss-limit-mb N]\n";

bool ParseNumber(const std::string& text, double* value) {
  char* end = nullptr;
  *value = std::strtod(text.c_str(), &end);
  return !text.empty() && *end == '\0' && *value >= 0;
}

}  // namespace

int SoakCommand(const std::vector<std::string>& args) {
  fuzz::SoakOptions options;
  // The soak plays in a scratch folder linked to the data, so it may read
  // an installed one and writes nowhere else.
  std::string base_dir = DefaultDataDir();
  bool have_minutes = false, have_frames = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    double value = 0;
    const bool numeric = i + 1 < args.size() && ParseNumber(args[i + 1], &value);
    if (a == "--data" && i + 1 < args.size()) {
      base_dir = args[++i];
    } else if (a == "--minutes" && numeric) {
      options.minutes = value;
      have_minutes = true;
      ++i;
    } else if (a == "--frames" && numeric) {
      options.frames = static_cast<int64_t>(value);
      have_frames = true;
      ++i;
    } else if (a == "--seed" && numeric) {
      options.seed = static_cast<uint32_t>(value);
      ++i;
    } else if (a == "--rss-limit-mb" && numeric) {
      options.rss_growth_limit_kb = static_cast<int64_t>(value * 1024);
      ++i;
    } else {
      std::fprintf(stderr, "kbtool soak: unexpected argument '%s'\n%s", a.c_str(), kUsage);
      return 2;
    }
  }
  if (!have_minutes && !have_frames) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  if (!have_minutes) options.minutes = 1e6;  // --frames alone: until the frames are done
  options.data_dir = base_dir + "/baseru";
  // The soak copies the game folder's maps and models; without them it would
  // stop on a file-system error instead of saying what is wrong.
  std::error_code error;
  if (!std::filesystem::is_directory(options.data_dir + "/system", error)) {
    std::fprintf(stderr, "kbtool soak: no game data in %s (give the folder that holds baseru/)\n",
                 options.data_dir.c_str());
    return 2;
  }

  fuzz::Soak soak(options);
  const fuzz::SoakReport report = soak.Run();
  for (const std::string& failure : report.failures) std::cerr << "soak: " << failure << "\n";
  if (!report.MemoryFlat())
    std::cerr << "soak: resident memory grew by " << report.rss_growth_kb << " kB\n";
  std::cout << report.Json() << std::endl;
  return report.Passed() ? 0 : 1;
}

}  // namespace kbtool
