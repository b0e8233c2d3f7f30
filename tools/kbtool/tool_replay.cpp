#include "tools/kbtool/tool_replay.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "app/frame_loop.h"
#include "app/startup.h"
#include "game/world/demo.h"
#include "game/world/demo_length.h"
#include "platform/file_access.h"
#include "platform/text_codec.h"
#include "tools/kbtool/commands.h"

namespace kbtool {

namespace {

namespace fs = std::filesystem;

constexpr int64_t kDemoStart = world::kDemoHeaderSize + world::kDemoTablesSize;

std::string Utf8(const std::string& cp1251) { return platform::Cp1251ToUtf8(cp1251); }

// A demo already in the base folder's demos/ under a name the game takes.
bool IsShippedDemo(const fs::path& source, const std::string& base) {
  std::error_code ec;
  const fs::path folder = source.parent_path().empty() ? fs::path(".") : source.parent_path();
  return fs::equivalent(folder, fs::path(base) / "demos", ec) &&
         world::IsSafeDemoName(source.filename().string());
}

}  // namespace

ToolReplay::ToolReplay(const std::string& base_dir) : g(backend, base_dir) {
  g.rng.Seed(1);
  g.keep_seed = true;
}

ToolReplay::~ToolReplay() {
  // No FormDestroy: a tool leaves the configuration and the log alone.
  world::CloseDemoFile(g);
  if (!scratch_home_.empty()) {
    std::error_code ec;
    fs::remove_all(scratch_home_, ec);
  }
}

// Any other demo is reached through a private home folder made for this
// run, whose demos/ holds a link to it: nothing is written into the data
// folder (which may be installed and read-only), and the file is not
// copied.
bool ToolReplay::PlaceDemo(const std::string& path, std::string* entry) {
  const fs::path source(path);
  if (IsShippedDemo(source, g.folders.base)) {
    *entry = source.filename().string();
    return true;
  }
  std::error_code ec;
  const fs::path temp = fs::temp_directory_path(ec);
  if (ec) return false;
  std::string home = (temp / "kbtool-XXXXXX").string();
  if (!::mkdtemp(&home[0])) return false;
  scratch_home_ = home;
  g.folders.home = home;
  *entry = "replay.kdm";
  fs::create_directory(fs::path(home) / "demos", ec);
  if (!ec) fs::create_symlink(fs::absolute(source, ec), fs::path(home) / "demos" / *entry, ec);
  return !ec;
}

bool ToolReplay::Start(const std::string& path, platform::AudioDevice* sound) {
  // Only a regular file is opened (a FIFO would block), and only its head
  // is read here: the replay streams the rest.
  std::vector<uint8_t> head;
  uint64_t size = 0;
  std::string error;
  if (!platform::ReadRegularFilePrefix(path, kDemoStart, &head, &error, &size)) {
    InputError(path, error);
    return false;
  }
  if (static_cast<int64_t>(size) < kDemoStart) {
    InputError(path, "shorter than its header and tables");
    return false;
  }
  file_frames_ = world::DemoFramesOfSize(size);
  std::string entry;
  if (!PlaceDemo(path, &entry)) {
    std::fprintf(stderr, "kbtool demo: cannot use %s with the data in %s\n", path.c_str(),
                 g.base_dir.c_str());
    return false;
  }
  if (!app::FormCreate(g, {})) {
    std::fprintf(stderr, "kbtool demo: the game did not start with the data in %s\n",
                 g.base_dir.c_str());
    return false;
  }
  // Every console line copies the match limits into the menu's, so both
  // pairs are cleared.
  g.settings.fraglimit = g.settings.timelimit = 0;
  g.settings.MenuFragLimit = g.settings.MenuTimeLimit = 0;
  if (sound) g.snd.SetDevice(sound);
  console_start_ = g.console.TotalLines();
  g.menu.DemoList = {entry};
  g.menu.DemoIndex = 0;
  g.Replaying = 1;
  world::StartReplay(g, {entry});
  if (g.GameState == game::gsMainMenu) {
    std::fprintf(stderr, "kbtool demo: the map '%s' is not in the maps folder\n",
                 Utf8(g.demo.header.map).c_str());
    return false;
  }
  return true;
}

bool ToolReplay::Running() const { return g.MatchActive && g.GameState == game::gsMatch; }

void ToolReplay::Step(bool drawn) {
  backend.AdvanceTime(25);
  if (drawn) {
    app::TimeTimer(g);
    return;
  }
  platform::Surface screen(0, 0);  // every draw clips to nothing
  std::swap(g.surface, screen);
  app::TimeTimer(g);
  std::swap(g.surface, screen);
}

void ToolReplay::ReportConsole() const {
  // Counted over the whole log: its oldest lines may have left memory.
  const uint64_t first_kept = g.console.spilled_lines;
  for (uint64_t i = std::max(console_start_, first_kept); i < g.console.TotalLines(); ++i) {
    const std::string& line = g.console.ConsoleLines[i - first_kept];
    if (line.empty() || line[0] != ']') std::fprintf(stderr, "%s\n", Utf8(line).c_str());
  }
}

}  // namespace kbtool
