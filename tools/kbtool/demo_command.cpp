// kbtool demo: look into a .kdm file, or replay it headless to its end.
//
//   kbtool demo info <file>               header fields and frame count
//   kbtool demo run <file> [--data DIR]   {"frames":N,"frags1":..,...}
//
// The run's line is the replay's outcome (world/demo_outcome.h); the
// regression tests compare it with tests/demo/expected/<demo>.json.
//
// The replay is the game's own: start-up, StartReplay and the frame
// handler, with no window.  The limits of the configuration are switched
// off so that the replay always runs to the end of its file.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/event_loop.h"
#include "app/frame_loop.h"
#include "app/gameform1.h"
#include "app/startup.h"
#include "platform/backend.h"
#include "platform/file_access.h"
#include "platform/text_codec.h"
#include "tools/kbtool/commands.h"
#include "world/demo.h"
#include "world/demo_outcome.h"

namespace kbtool {

namespace {

namespace fs = std::filesystem;

constexpr int64_t kDemoStart = world::kDemoHeaderSize + world::kDemoTablesSize;
constexpr int64_t kFrameSize = 2 * world::kDemoRecordSize;

std::string Utf8(const std::string& cp1251) { return platform::Cp1251ToUtf8(cp1251); }

// Only the header is read; the frames are counted from the file's size.
int Info(const std::string& path) {
  std::vector<uint8_t> bytes;
  uint64_t size = 0;
  std::string error;
  if (!platform::ReadRegularFilePrefix(path, kDemoStart, &bytes, &error, &size))
    return InputError(path, error);
  world::DemoHeader header;
  if (!world::DecodeDemoHeader(bytes.data(), bytes.size(), &header) ||
      static_cast<int64_t>(bytes.size()) < kDemoStart) {
    return InputError(path, "shorter than its header and tables (" + std::to_string(size) +
                                " bytes of " + std::to_string(kDemoStart) + ")");
  }
  const int64_t body = static_cast<int64_t>(size) - kDemoStart;
  std::printf("magic: %.3s\nversion: %d\n", reinterpret_cast<const char*>(bytes.data()), bytes[3]);
  std::printf("map: %s\n", Utf8(header.map).c_str());
  std::printf("p1name: %s\np2name: %s\n", Utf8(header.p1name).c_str(), Utf8(header.p2name).c_str());
  std::printf("p1model: %s\np2model: %s\n", Utf8(header.p1model).c_str(),
              Utf8(header.p2model).c_str());
  std::printf("p1bot: %d\n", header.bot);
  std::printf("frames: %lld\n", static_cast<long long>(body / kFrameSize));
  if (body % kFrameSize != 0)
    std::printf("ends inside a frame: %lld bytes after the last whole frame\n",
                static_cast<long long>(body % kFrameSize));
  return 0;
}

// The demo as an entry of the data folder's demos/: a file already there
// is used by name, any other is copied in under a private name (removed
// afterwards through *temporary).
bool PlaceInDemos(const std::string& path, const std::string& base_dir, std::string* entry,
                  std::string* temporary) {
  std::error_code ec;
  const fs::path demos = fs::path(base_dir) / "baseru" / "demos";
  const fs::path source(path);
  if (!fs::is_regular_file(source, ec)) return false;
  if (fs::equivalent(source.parent_path().empty() ? fs::path(".") : source.parent_path(), demos,
                     ec) &&
      world::IsSafeDemoName(source.filename().string())) {
    *entry = source.filename().string();
    return true;
  }
  fs::create_directories(demos, ec);
  *entry = "kbtool-run-" + std::to_string(::getpid()) + ".kdm";
  const fs::path target = demos / *entry;
  if (!fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec)) return false;
  *temporary = target.string();
  return true;
}

int Run(const std::string& path, const std::string& base_dir) {
  std::vector<uint8_t> start;
  uint64_t size = 0;
  std::string error;
  if (!platform::ReadRegularFilePrefix(path, kDemoStart, &start, &error, &size))
    return InputError(path, error);
  if (static_cast<int64_t>(size) < kDemoStart)
    return InputError(path, "shorter than its header and tables");
  std::string entry, temporary;
  if (!PlaceInDemos(path, base_dir, &entry, &temporary)) {
    std::fprintf(stderr, "kbtool demo: cannot use %s with the data in %s\n", path.c_str(),
                 base_dir.c_str());
    return 1;
  }
  platform::HeadlessBackend backend;
  app::TGameform g(backend, base_dir);
  g.rng.Seed(1);
  g.keep_seed = true;
  int status = 0;
  if (!app::FormCreate(g, {})) {
    std::fprintf(stderr, "kbtool demo: the game did not start with the data in %s\n",
                 base_dir.c_str());
    status = 1;
  } else {
    // Every console line copies the match limits into the menu's, so both
    // pairs are cleared.
    g.settings.fraglimit = g.settings.timelimit = 0;
    g.settings.MenuFragLimit = g.settings.MenuTimeLimit = 0;
    const size_t lines_before = g.console.ConsoleLines.size();
    g.menu.DemoList = {entry};
    g.menu.DemoIndex = 0;
    g.Replaying = 1;
    world::StartReplay(g);
    if (g.GameState == app::gsMainMenu) {
      std::fprintf(stderr, "kbtool demo: the map '%s' is not in the maps folder\n",
                   Utf8(g.demo.header.map).c_str());
      status = 1;
    }
    // Each match frame reads one demo frame; the bound only guards a
    // frame loop that stopped reading.
    const int64_t bound = static_cast<int64_t>(size / kFrameSize) + 2;
    world::DemoOutcome outcome;
    for (int64_t i = 0; g.MatchActive && g.GameState == app::gsMatch && i < bound; ++i) {
      backend.AdvanceTime(25);
      app::TimeTimer(g);
      outcome.AddFrame(g);
    }
    // What the replay said on the console (a damaged file, a bad map),
    // without the echoes of its own command lines.
    for (size_t i = lines_before; i < g.console.ConsoleLines.size(); ++i) {
      const std::string& line = g.console.ConsoleLines[i];
      if (line.empty() || line[0] != ']') std::fprintf(stderr, "%s\n", Utf8(line).c_str());
    }
    if (status == 0) std::cout << outcome.Json(g) << std::endl;
  }
  world::CloseDemoFile(g);
  if (!temporary.empty()) {
    std::error_code ec;
    fs::remove(temporary, ec);
  }
  return status;
}

int Usage() {
  std::fprintf(stderr, "usage: kbtool demo info <file> | demo run <file> [--data DIR]\n");
  return 2;
}

}  // namespace

int DemoCommand(const std::vector<std::string>& args) {
  if (args.size() == 2 && args[0] == "info") return Info(args[1]);
  if (args.size() >= 2 && args[0] == "run") {
    std::string base_dir = app::ExecutableDir();
    for (size_t i = 2; i < args.size(); ++i) {
      if (args[i] == "--data" && i + 1 < args.size())
        base_dir = args[++i];
      else
        return Usage();
    }
    return Run(args[1], base_dir);
  }
  return Usage();
}

}  // namespace kbtool
