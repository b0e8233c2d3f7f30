// The soak: headless bot matches, one after another, for a wall-clock
// budget.  `kbtool soak` runs it; a short one runs in the test suite.
//
// Player 1 is the bot; player 2 gets random valid input (its keys, mouse
// buttons, mouse moves).  Matches cycle over every shipped map and start
// through the new-game menu; every second one is recorded and then
// replayed from the replay menu.  Now and then the console is opened and a
// command typed key by key.  After every frame the world's invariants are
// checked (fuzz/harness/invariants.h); at the start of every match the
// resident memory is sampled, and after a warm-up it must stay flat.
#pragma once

#if defined(__linux__)
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/frame_loop.h"
#include "app/loop_step.h"
#include "app/screens.h"
#include "console/edit_state.h"
#include "console/interpreter.h"
#include "fuzz/harness/fuzz_game.h"
#include "fuzz/harness/invariants.h"
#include "game/match_frame.h"
#include "game/world/demo.h"
#include "game/world/player.h"

namespace fuzz {

struct SoakOptions {
  std::string data_dir;  // the generated baseru/
  double minutes = 1;    // wall-clock budget
  int64_t frames = -1;   // also stop after this many frames; -1: no limit
  uint32_t seed = 1;     // the driver's and the game's
  int64_t rss_growth_limit_kb = 8 * 1024;
  int warmup_matches = -1;      // matches before the memory baseline; -1: maps + 2
  int max_match_frames = 4000;  // a match lasts 400..this many frames unless a limit ends it
};

struct SoakReport {
  int64_t frames = 0, matches = 0, recordings = 0, replays = 0, commands = 0;
  int64_t invariant_failures = 0, replay_failures = 0, start_failures = 0;
  int64_t baseline_rss_kb = 0, last_rss_kb = 0, peak_rss_kb = 0;
  int64_t rss_growth_kb = 0, rss_growth_limit_kb = 0;
  // The console log and command history grow by design (conlog.txt keeps
  // every line); their growth is reported and not held against the run.
  int64_t console_kb = 0, baseline_console_kb = 0, console_growth_kb = 0;
  int64_t console_lines = 0;
  // Heap in use (malloc's count, not pages), which fragmentation does not
  // blur; -1 where the C library cannot tell.
  int64_t baseline_heap_kb = -1, heap_kb = -1, heap_growth_kb = 0;
  double wall_seconds = 0;
  std::vector<std::string> failures;  // the first few, for the report

  bool MemoryFlat() const { return rss_growth_kb - console_growth_kb <= rss_growth_limit_kb; }
  bool Passed() const {
    return invariant_failures == 0 && replay_failures == 0 && start_failures == 0 && MemoryFlat() &&
           matches > 0;
  }
  std::string Json() const {
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(1);
    out << "{\"frames\":" << frames << ",\"game_seconds\":" << frames / 40.0
        << ",\"game_hours\":" << frames / 40.0 / 3600.0 << ",\"wall_seconds\":" << wall_seconds
        << ",\"matches\":" << matches << ",\"recordings\":" << recordings
        << ",\"replays\":" << replays << ",\"console_commands\":" << commands
        << ",\"peak_rss_kb\":" << peak_rss_kb << ",\"baseline_rss_kb\":" << baseline_rss_kb
        << ",\"rss_growth_kb\":" << rss_growth_kb << ",\"console_lines\":" << console_lines
        << ",\"console_growth_kb\":" << console_growth_kb << ",\"heap_kb\":" << heap_kb
        << ",\"heap_growth_kb\":" << heap_growth_kb
        << ",\"invariant_failures\":" << invariant_failures
        << ",\"replay_failures\":" << replay_failures << ",\"start_failures\":" << start_failures
        << ",\"passed\":" << (Passed() ? "true" : "false");
    if (!failures.empty()) out << ",\"first_failure\":\"" << Escaped(failures.front()) << "\"";
    out << "}";
    return out.str();
  }

 private:
  static std::string Escaped(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
      if (c == '"' || c == '\\') out += '\\';
      if (c >= 0x20 && c < 0x7F)
        out += static_cast<char>(c);
      else if (c >= 0x80)
        out += '?';
    }
    return out;
  }
};

// Heap held by the console log and the command history, in kB.
inline int64_t ConsoleKb(const game::TGameform& g) {
  size_t bytes = 0;
  for (const auto* lines : {&g.console.ConsoleLines, &console::EditOf(g).CommandHistory}) {
    bytes += lines->capacity() * sizeof(std::string);
    for (const std::string& line : *lines)
      if (line.capacity() > 15) bytes += line.capacity() + 1;  // past the inline buffer
  }
  return static_cast<int64_t>(bytes / 1024);
}

// Heap in use in kB, or -1 where unknown.
inline int64_t HeapInUseKb() {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || __GLIBC_MINOR__ >= 33)
  return static_cast<int64_t>(mallinfo2().uordblks / 1024);
#else
  return -1;
#endif
}

// Resident memory of this process in kB (VmRSS), or 0 where unknown.
inline int64_t ResidentKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::atoll(line.c_str() + 6);
  return 0;
}

class Soak {
 public:
  static constexpr int kEnter = 13, kConsoleKey = 192, kStartRow = 7;
  static constexpr int kMaxFailuresKept = 10;

  explicit Soak(const SoakOptions& options)
      : options_(options), game_(options.data_dir, "soak", AllMaps()), random_(options.seed) {}

  SoakReport Run() {
    const auto started = std::chrono::steady_clock::now();
    // At most about two years, which the clock's nanoseconds still hold.
    const double minutes = std::min(options_.minutes, 1e6);
    deadline_ = started + std::chrono::milliseconds(static_cast<int64_t>(minutes * 60000));
    report_.rss_growth_limit_kb = options_.rss_growth_limit_kb;
    if (!game_.Start()) {
      Fail("start-up failed");
      ++report_.start_failures;
      return report_;
    }
    game::TGameform& g = game_.g();
    g.rng.Seed(options_.seed);
    console::ExecuteLine(g, "]p1bot 1");
    console::ExecuteLine(g, "]ksensitivity 5");
    const int maps = static_cast<int>(g.menu.MapList.size());
    const int warmup = options_.warmup_matches >= 0 ? options_.warmup_matches : maps + 2;
    for (int64_t k = 0; !OutOfTime(); ++k) {
      SampleMemory(k == warmup);
      PlayMatch(static_cast<int>(k % maps), k % 2 == 0);
      report_.wall_seconds = Seconds(started);
    }
    SampleMemory(report_.matches <= warmup);  // a run too short for a warm-up measures from here
    report_.wall_seconds = Seconds(started);
    return report_;
  }

 private:
  static FuzzGameOptions AllMaps() {
    FuzzGameOptions options;
    options.all_maps = true;
    return options;
  }
  static double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
  }

  bool OutOfTime() const {
    if (options_.frames >= 0 && report_.frames >= options_.frames) return true;
    return std::chrono::steady_clock::now() >= deadline_;
  }
  int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  bool OneIn(int n) { return Uniform(1, n) == 1; }

  void Fail(const std::string& what) {
    if (report_.failures.size() < kMaxFailuresKept) report_.failures.push_back(what);
  }

  void SampleMemory(bool baseline) {
    const int64_t rss = ResidentKb();
    report_.last_rss_kb = rss;
    report_.peak_rss_kb = std::max(report_.peak_rss_kb, rss);
    report_.console_kb = ConsoleKb(game_.g());
    report_.console_lines = static_cast<int64_t>(game_.g().console.ConsoleLines.size());
    report_.heap_kb = HeapInUseKb();
    if (baseline) {
      report_.baseline_rss_kb = rss;
      report_.baseline_console_kb = report_.console_kb;
      report_.baseline_heap_kb = report_.heap_kb;
    }
    if (report_.baseline_heap_kb >= 0)
      report_.heap_growth_kb = report_.heap_kb - report_.baseline_heap_kb;
    if (report_.baseline_rss_kb > 0) {
      report_.rss_growth_kb = std::max<int64_t>(0, rss - report_.baseline_rss_kb);
      report_.console_growth_kb = report_.console_kb - report_.baseline_console_kb;
    }
  }

  // One timer event, then the invariants.
  void Frame(const char* phase) {
    game_.Frame();
    ++report_.frames;
    const std::string why = CheckGame(game_.g());
    if (!why.empty()) {
      ++report_.invariant_failures;
      Fail(std::string(phase) + " on " + MapName() + " at frame " + std::to_string(report_.frames) +
           ": " + why);
    }
  }

  std::string MapName() {
    const game::TGameform& g = game_.g();
    const int i = g.menu.MapIndex;
    return i >= 0 && i < static_cast<int>(g.menu.MapList.size()) ? g.menu.MapList[i] : "?";
  }

  void PlayMatch(int map, bool record) {
    game::TGameform& g = game_.g();
    // The headless device's list of played sounds is the tests' record,
    // not the game's memory.
    game_.backend.Recorder().Played().clear();
    const std::string demo = "soak" + std::to_string(report_.matches % 4);
    g.menu.RecordDemoName = record ? demo : "";
    g.settings.MenuFragLimit = OneIn(3) ? Uniform(1, 10) : 0;
    g.settings.MenuTimeLimit = OneIn(4) ? 1 : 0;
    // The new-game menu's start row, as a player would choose it.
    g.menu.MapIndex = map;
    g.GameState = game::gsNewGame;
    app::ScreensOf(g).menus.MenuItem = kStartRow;
    Press(kEnter);
    if (g.GameState != game::gsMatch || !g.MatchActive) {
      ++report_.start_failures;
      Fail("no match started on " + MapName());
      return;
    }
    ++report_.matches;
    const bool recording = !g.demo.RecordingName.empty();
    if (recording) ++report_.recordings;

    const int length = Uniform(std::min(400, options_.max_match_frames), options_.max_match_frames);
    for (int f = 0; f < length && g.GameState == game::gsMatch && !OutOfTime(); ++f) {
      RandomInput();
      if (OneIn(500)) TypeCommand();
      Frame("match");
    }
    ReleaseInput();
    if (g.GameState == game::gsMatch) game::EndMatch(g);  // as a limit would end it
    Frame("statistics");
    if (recording && !OutOfTime()) Replay(demo);
  }

  // Player 2's keys and mouse, now and then a match key; player 1's keys
  // change nothing while the bot plays, except its weapon key.  Queued as a
  // window's events, for the next frame's loop step to dispatch.
  void RandomInput() {
    platform::HeadlessBackend& backend = game_.backend;
    static constexpr int kKeys[] = {38, 40, 37, 39, 87, 83, 72, 75, 65, 68, 74};
    if (OneIn(6)) {
      const int key = kKeys[Uniform(0, static_cast<int>(std::size(kKeys)) - 1)];
      const bool down = !held_[key];
      held_[key] = down;
      PushKey(key, down);
    }
    if (OneIn(2)) backend.PushMouseTravel(Uniform(-30, 30));
    if (OneIn(25)) {
      mouse_held_ = !mouse_held_;
      PushMouse(1, mouse_held_);
    }
    if (OneIn(200)) {
      PushMouse(2, true);
      PushMouse(2, false);
    }
    static constexpr int kMatchKeys[] = {85, 113, 114, 117, 118};  // U, F2, F3, F6, F7
    if (OneIn(400)) {
      const int key = kMatchKeys[Uniform(0, 4)];
      PushKey(key, true);
      PushKey(key, false);
    }
  }

  void PushKey(int vk, bool down) {
    platform::Event e;
    e.type = down ? platform::Event::Type::KeyDown : platform::Event::Type::KeyUp;
    e.key = vk;
    game_.backend.PushEvent(e);
  }
  void PushMouse(int button, bool down) {
    platform::Event e;
    e.type = down ? platform::Event::Type::MouseDown : platform::Event::Type::MouseUp;
    e.button = button;
    game_.backend.PushEvent(e);
  }

  void ReleaseInput() {
    for (int vk = 1; vk < 256; ++vk)
      if (held_[vk]) PushKey(vk, false);
    std::fill(std::begin(held_), std::end(held_), false);
    if (mouse_held_) PushMouse(1, false);
    mouse_held_ = false;
    app::DispatchPendingEvents(game_.g());
  }

  std::string RandomCommand() {
    const game::TGameform& g = game_.g();
    const std::string model =
        g.ModelList.empty() ? "none"
                            : g.ModelList[Uniform(0, static_cast<int>(g.ModelList.size()) - 1)];
    const std::vector<std::string> commands = {
        "giveall " + std::to_string(Uniform(1, 2)),
        "bg " + std::to_string(Uniform(-1, 4)),
        "cameratype " + std::to_string(Uniform(0, 1)),
        "fraglimit " + std::to_string(Uniform(0, 20)),
        "timelimit " + std::to_string(Uniform(0, 2)),
        "sound " + std::to_string(Uniform(0, 1)),
        "p1model " + model,
        "p2model " + model,
        "gameinfo " + std::to_string(Uniform(0, 1)),
        "p2cross " + std::to_string(Uniform(0, 5)),
        "msensitivity " + std::to_string(Uniform(1, 15)),
        "bgcolor " + std::to_string(Uniform(100, 255)) + "050" + std::to_string(Uniform(100, 255)),
        "fraglimit",
        "stoprecord",
    };
    return commands[Uniform(0, static_cast<int>(commands.size()) - 1)];
  }

  // Opens the console, types a command key by key, runs it, closes it: the
  // presses through the game's dispatch, as a window's.
  void TypeCommand() {
    game::TGameform& g = game_.g();
    Press(kConsoleKey);
    if (g.GameState != game::gsConsole) return;
    for (char c : RandomCommand()) {
      int vk = 0;
      if (c >= 'a' && c <= 'z')
        vk = c - 'a' + 'A';
      else if (c >= '0' && c <= '9')
        vk = c;
      else if (c == ' ')
        vk = 32;
      else if (c == '-')
        vk = 189;
      if (vk) Press(vk);
    }
    Frame("console");
    Press(kEnter);
    ++report_.commands;
    Frame("console");
    Press(kConsoleKey);
  }

  // A key pressed and let go, dispatched at once with whatever was queued
  // before it; a held key stays held.
  void Press(int vk) {
    PushKey(vk, true);
    if (!held_[vk]) PushKey(vk, false);
    app::DispatchPendingEvents(game_.g());
  }

  // Replays the demo just recorded and checks it read every whole frame of
  // the file.
  void Replay(const std::string& demo) {
    game::TGameform& g = game_.g();
    const std::string file = demo + ".kdm";
    const std::string path = game_.Path("demos/" + file);
    std::error_code ec;
    const auto size = static_cast<int64_t>(fs::file_size(path, ec));
    if (ec) {
      ++report_.replay_failures;
      Fail("recorded demo " + file + " is missing");
      return;
    }
    const int64_t frames_in_file = (size - world::kDemoHeaderSize - world::kDemoTablesSize) / 20;
    world::ListDemos(g);
    const auto it = std::find(g.menu.DemoList.begin(), g.menu.DemoList.end(), file);
    if (it == g.menu.DemoList.end()) {
      ++report_.replay_failures;
      Fail("recorded demo " + file + " is not in the replay menu");
      return;
    }
    g.menu.DemoIndex = static_cast<int>(it - g.menu.DemoList.begin());
    // A demo keeps no limits: a replay ends at the menu's, which the console
    // may have changed since; without them it must read every frame.
    // (Every console line copies the match limits into the menu's, so both.)
    g.settings.MenuFragLimit = g.settings.MenuTimeLimit = 0;
    g.settings.fraglimit = g.settings.timelimit = 0;
    g.GameState = game::gsReplayMenu;
    app::ScreensOf(g).menus.MenuItem = kStartRow;
    Press(kEnter);
    ++report_.replays;
    for (int64_t f = 0; f <= frames_in_file + 1 && g.GameState == game::gsMatch; ++f)
      Frame("replay");
    if (g.GameState == game::gsMatch || g.demo.frames_read != frames_in_file) {
      ++report_.replay_failures;
      Fail("replay of " + file + " on " + MapName() + " read " +
           std::to_string(g.demo.frames_read) + " of " + std::to_string(frames_in_file) +
           " frames");
    }
    world::CloseDemoFile(g);
    g.GameState = game::gsMainMenu;
    fs::remove(path, ec);
  }

  SoakOptions options_;
  FuzzGame game_;
  bool held_[256] = {};  // the keys RandomInput holds down
  bool mouse_held_ = false;
  std::mt19937 random_;
  std::chrono::steady_clock::time_point deadline_;
  SoakReport report_;
};

}  // namespace fuzz
