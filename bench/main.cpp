// kb_bench: runs the benchmarks, then prints
//  - the SDL/game ratio of every drawing primitive (Draw/<what>/game beside
//    Draw/<what>/sdl...; above 1 the game's drawer is faster), from the
//    median CPU times when repeated;
//  - the peak memory (VmHWM) of a match played through the headless runner,
//    measured in a fresh process: kb_bench --kb-peak-memory.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/runner.h"

namespace {

// Collects the CPU time of every Draw/ run (medians when repeated) while
// the console reporter prints as usual.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      const std::string name = run.run_name.function_name;
      const size_t at = name.find("Draw/");
      if (at == std::string::npos) continue;
      const std::string rest = name.substr(at + 5);
      const size_t slash = rest.rfind('/');
      if (slash == std::string::npos) continue;
      cpu_ns_[rest.substr(0, slash)][rest.substr(slash + 1)] =
          run.GetAdjustedCPUTime() * ToNs(run.time_unit);
    }
  }

  void PrintRatios() const {
    if (cpu_ns_.empty()) return;
    std::printf("\n%-32s %12s %12s %10s %12s %10s\n", "primitive (CPU time)", "game ns", "sdl ns",
                "sdl/game", "sdl_rle ns", "rle/game");
    for (const auto& [what, sides] : cpu_ns_) {
      const double game = Get(sides, "game");
      const double sdl = Get(sides, "sdl"), rle = Get(sides, "sdl_rle");
      std::printf("%-32s %12.0f %12.0f %10.2f", what.c_str(), game, sdl, game > 0 ? sdl / game : 0);
      if (rle > 0) std::printf(" %12.0f %10.2f", rle, game > 0 ? rle / game : 0);
      std::printf("\n");
    }
  }

 private:
  static double ToNs(benchmark::TimeUnit unit) {
    switch (unit) {
      case benchmark::kSecond:
        return 1e9;
      case benchmark::kMillisecond:
        return 1e6;
      case benchmark::kMicrosecond:
        return 1e3;
      default:
        return 1;
    }
  }
  static double Get(const std::map<std::string, double>& sides, const char* side) {
    auto found = sides.find(side);
    return found == sides.end() ? 0 : found->second;
  }
  std::map<std::string, std::map<std::string, double>> cpu_ns_;
};

// A match on the 1280x960 map through the runner: both players walk, turn
// and fire every weapon for two minutes of game time.
const char* kPeakScript =
    "0 start fortress.kmp\n"
    "1 console cameratype 1\n"
    "1 set 1 owned2 1\n1 set 1 owned3 1\n1 set 1 owned4 1\n1 set 1 owned5 1\n"
    "1 set 1 owned6 1\n1 set 1 owned7 1\n1 set 1 owned8 1\n1 set 1 owned9 1\n"
    "1 set 1 ammo2 999\n1 set 1 ammo3 999\n1 set 1 ammo4 999\n1 set 1 ammo5 999\n"
    "1 set 1 ammo6 999\n1 set 1 ammo7 999\n1 set 1 ammo8 999\n1 set 1 ammo9 999\n"
    "1 key 87 down\n1 key 74 down\n1 key 38 down\n1 mouse left down\n";

long VmHwmKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return -1;
}

// The child side: plays the script and prints VmHWM in kB.
int PeakMemoryRun() {
  std::string script = kPeakScript;
  for (int f = 100; f < 4800; f += 100)  // change weapon now and then, turn
    script += std::to_string(f) + " key 85 down\n" + std::to_string(f + 1) + " key 85 up\n" +
              std::to_string(f + 2) + " mouse move 40 0\n";
  std::vector<app::RunEvent> events;
  std::string error;
  if (!app::ParseRunScript(script, &events, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  app::RunOptions options;
  options.base_dir = KB_BUILD_DIR;
  options.frames = 4800;
  std::ostringstream out;
  if (app::RunScript(options, events, out, &error) != 0) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  std::printf("%ld\n", VmHwmKb());
  return 0;
}

void ReportPeakMemory() {
  char self[4096] = {};
  if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return;
  const std::string command = std::string("'") + self + "' --kb-peak-memory";
  FILE* child = popen(command.c_str(), "r");
  long kb = -1;
  if (child) {
    if (std::fscanf(child, "%ld", &kb) != 1) kb = -1;
    pclose(child);
  }
  if (kb < 0)
    std::printf("\npeak memory: could not be measured\n");
  else
    std::printf("\npeak memory (VmHWM) of a 4800-frame match through the runner: %.1f MB\n",
                kb / 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--kb-peak-memory") == 0) return PeakMemoryRun();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  ReportPeakMemory();
  benchmark::Shutdown();
  return 0;
}
