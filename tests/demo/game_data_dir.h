// A throwaway game folder over the generated data of the build: system/
// and models/ are linked, maps/ holds links to the built maps plus any map
// a test writes, demos/ is the test's own.  Also the headless replay of a
// demo and the per-frame state the demo tests compare.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/frame_loop.h"
#include "app/startup.h"
#include "game/gameform.h"
#include "game/world/demo.h"
#include "game/world/geometry.h"
#include "game/world/map_text.h"

namespace demo_test {

namespace fs = std::filesystem;

class GameDataDir {
 public:
  GameDataDir() {
    static int counter = 0;
    root_ = fs::temp_directory_path() /
            ("kb_demo_data_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    fs::remove_all(root_);
    const fs::path base = root_ / "baseru";
    fs::create_directories(base / "maps");
    fs::create_directories(base / "demos");
    const fs::path built = BuiltData();
    std::error_code ec;
    for (const char* name : {"system", "models"})
      if (fs::exists(built / name)) fs::create_directory_symlink(built / name, base / name, ec);
    if (fs::exists(built / "maps"))
      for (const auto& entry : fs::directory_iterator(built / "maps"))
        fs::create_symlink(entry.path(), base / "maps" / entry.path().filename(), ec);
  }
  ~GameDataDir() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  static fs::path BuiltData() { return fs::path(KB_BUILD_DIR) / "baseru"; }
  static bool Available() { return fs::exists(BuiltData() / "system" / "graph.dx"); }

  std::string Root() const { return root_.string(); }
  std::string Path(const std::string& relative) const {
    return (root_ / "baseru" / relative).string();
  }
  void WriteMap(const std::string& name, const world::MapText& text,
                const world::MapImage& image) const {
    std::vector<uint8_t> file;
    std::string error;
    if (!world::EncodeKmp(text, image, &file, &error)) throw std::runtime_error(error);
    fs::remove(Path("maps/" + name));  // never write through a link into the build
    std::ofstream(Path("maps/" + name), std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));
  }

 private:
  fs::path root_;
};

// What a replay must reproduce after every frame.
struct FrameState {
  int32_t frags1 = 0, frags2 = 0, deaths1 = 0, deaths2 = 0;
  struct Player {
    int x = 0, y = 0, angle = 0, weapon = 0, health = 0, armor = 0, alive = 0;
    bool operator==(const Player& o) const {
      return x == o.x && y == o.y && angle == o.angle && weapon == o.weapon && health == o.health &&
             armor == o.armor && alive == o.alive;
    }
  } p[3];
  bool operator==(const FrameState& o) const {
    return frags1 == o.frags1 && frags2 == o.frags2 && deaths1 == o.deaths1 &&
           deaths2 == o.deaths2 && p[1] == o.p[1] && p[2] == o.p[2];
  }
};

inline std::ostream& operator<<(std::ostream& out, const FrameState& s) {
  out << "frags " << s.frags1 << ":" << s.frags2 << " deaths " << s.deaths1 << ":" << s.deaths2;
  for (int n = 1; n <= 2; ++n)
    out << " p" << n << "(" << s.p[n].x << "," << s.p[n].y << " a" << s.p[n].angle << " w"
        << s.p[n].weapon << " h" << s.p[n].health << " r" << s.p[n].armor
        << (s.p[n].alive ? "" : " dead") << ")";
  return out;
}

// Health as the demo records it: a corpse past the start of its fall is
// written as 100.
inline FrameState TakeState(const game::TGameform& g) {
  FrameState s;
  s.frags1 = g.world.Frags1;
  s.frags2 = g.world.Frags2;
  s.deaths1 = g.world.Deaths1;
  s.deaths2 = g.world.Deaths2;
  for (int n = 1; n <= 2; ++n) {
    const world::Tplayer* p = g.world.Player(n);
    if (!p) continue;
    s.p[n] = {world::Rnd(p->x),
              world::Rnd(p->y),
              p->Angle,
              p->CurrentWeapon,
              (p->Alive == 0 && p->AnimCounter > 5) ? 100 : p->Health,
              p->Armor,
              p->Alive};
  }
  return s;
}

// The state after each match frame, by MatchFrames.
using FrameLog = std::map<uint64_t, FrameState>;

struct ReplayResult {
  FrameLog frames;
  int64_t frames_read = 0;
  uint16_t final_state = 0;
  std::vector<std::string> console;
};

// Start-up with a fixed seed, then the replay of baseru/demos/<name> with
// the configuration's limits off, as `kbtool demo run` starts it; false
// when the game does not start.
inline bool StartUpAndReplay(game::TGameform& g, const std::string& name, uint32_t seed) {
  g.rng.Seed(seed);
  g.keep_seed = true;
  if (!app::FormCreate(g, {})) return false;
  g.settings.fraglimit = g.settings.timelimit = 0;
  g.settings.MenuFragLimit = g.settings.MenuTimeLimit = 0;
  g.menu.DemoList = {name};
  g.menu.DemoIndex = 0;
  g.Replaying = 1;
  world::StartReplay(g, {name});
  return true;
}

// Replays baseru/demos/<name> headless from start-up to its end.
inline ReplayResult ReplayDemo(const std::string& root, const std::string& name, uint32_t seed) {
  ReplayResult result;
  platform::HeadlessBackend backend;
  game::TGameform g(backend, root);
  if (!StartUpAndReplay(g, name, seed)) return result;
  for (int guard = 0; g.MatchActive && g.GameState == game::gsMatch && guard < 100000; ++guard) {
    backend.AdvanceTime(25);
    app::TimeTimer(g);
    result.frames[g.MatchFrames] = TakeState(g);
  }
  result.frames_read = g.demo.frames_read;
  result.final_state = g.GameState;
  result.console = g.console.ConsoleLines;
  world::CloseDemoFile(g);
  return result;
}

}  // namespace demo_test
