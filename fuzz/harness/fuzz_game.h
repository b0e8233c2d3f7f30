// A game for fuzzers, the soak and the reliability tests: a scratch
// baseru/ (on tmpfs when there is one) whose system files, models and maps
// link to the generated data, and one headless game object on it.
//
// Fuzzers make one of these once (static) and call Reset() between inputs,
// so that an input costs frames, not a start-up.  Everything is removed
// when the object goes.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/event_loop.h"
#include "app/frame_loop.h"
#include "app/loop_step.h"
#include "app/startup.h"
#include "console/edit_state.h"
#include "game/frame_rate.h"
#include "game/gameform.h"
#include "game/world/demo.h"
#include "game/world/match_start.h"
#include "paths/paths.h"
#include "platform/backend.h"

namespace fuzz {

namespace fs = std::filesystem;

// The generated data: $KB_FUZZ_DATA, else baseru/ beside the executable.
inline std::string DefaultDataDir() {
  if (const char* env = std::getenv("KB_FUZZ_DATA")) return env;
  return app::ExecutableDir() + "/baseru";
}

// A fresh folder for scratch files, on tmpfs where the machine has one.
inline fs::path ScratchFolder(const std::string& tag) {
  static int counter = 0;
  std::error_code ec;
  fs::path base =
      fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
  fs::path root =
      base / ("kb_" + tag + "_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
  fs::remove_all(root, ec);
  fs::create_directories(root);
  return root;
}

inline bool WriteBytes(const std::string& path, const void* data, size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool ok = std::fwrite(data, 1, size, file) == size;
  return std::fclose(file) == 0 && ok;
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// 154 bytes whose header claims a 30000x30000 24-bit picture.
inline std::string HugeBmp() {
  std::string bytes(154, '\x55');
  const uint32_t fields[][2] = {{2, 154}, {10, 54}, {14, 40}, {18, 30000}, {22, 30000}};
  bytes[0] = 'B';
  bytes[1] = 'M';
  for (const auto& field : fields)
    for (int k = 0; k < 4; ++k) bytes[field[0] + k] = static_cast<char>(field[1] >> (8 * k));
  bytes[26] = 1, bytes[27] = 0, bytes[28] = 24, bytes[29] = 0;  // planes, bits
  for (int k = 30; k < 54; ++k) bytes[k] = 0;
  return bytes;
}

// A JPEG whose frame header claims side x side pixels.
inline std::string ClaimJpegSize(std::string jpeg, int side) {
  for (size_t i = 2; i + 9 < jpeg.size() && static_cast<uint8_t>(jpeg[i]) == 0xFF;) {
    const uint8_t marker = static_cast<uint8_t>(jpeg[i + 1]);
    if (marker >= 0xC0 && marker <= 0xC2) {
      for (size_t at : {i + 5, i + 7}) {
        jpeg[at] = static_cast<char>(side >> 8);
        jpeg[at + 1] = static_cast<char>(side & 0xFF);
      }
      break;
    }
    i += 2 + (static_cast<uint8_t>(jpeg[i + 2]) << 8 | static_cast<uint8_t>(jpeg[i + 3]));
  }
  return jpeg;
}

struct FuzzGameOptions {
  std::vector<std::string> maps = {"arena.kmp"};  // linked from the data's maps/
  bool all_maps = false;                          // link every map instead
  bool link_models = true;                        // models/ links to the data's
};

class FuzzGame {
 public:
  FuzzGame(const std::string& data_dir, const std::string& tag,
           const FuzzGameOptions& options = FuzzGameOptions())
      : data_(data_dir), root_(ScratchFolder(tag)) {
    fs::create_directories(root_ / "baseru" / "system");
    fs::create_directories(root_ / "baseru" / "maps");
    fs::create_directories(root_ / "baseru" / "demos");
    for (const auto& entry : fs::directory_iterator(data_ / "system"))
      fs::create_symlink(fs::absolute(entry.path()),
                         root_ / "baseru" / "system" / entry.path().filename());
    std::vector<std::string> maps = options.maps;
    if (options.all_maps)
      maps = paths::ListFiles(paths::Folders{data_.string(), "", ""}, "maps", "kmp");
    for (const std::string& map : maps)
      fs::create_symlink(fs::absolute(data_ / "maps" / map), root_ / "baseru" / "maps" / map);
    if (options.link_models)
      fs::create_directory_symlink(fs::absolute(data_ / "models"), root_ / "baseru" / "models");
    else
      fs::create_directories(root_ / "baseru" / "models");
  }
  ~FuzzGame() {
    game_.reset();
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  FuzzGame(const FuzzGame&) = delete;
  FuzzGame& operator=(const FuzzGame&) = delete;

  // Start-up, as the game does it; a fixed seed.  The settings and keys
  // after it are what Reset() goes back to.
  bool Start() {
    game_ = std::make_unique<game::TGameform>(backend, root_.string());
    game_->rng.Seed(1);
    game_->keep_seed = true;
    const bool ok = app::FormCreate(*game_, {});
    settings_ = game_->settings;
    std::copy(&game_->KeyAssignment[0][0],
              &game_->KeyAssignment[0][0] + sizeof keys_ / sizeof keys_[0][0], &keys_[0][0]);
    return ok;
  }

  game::TGameform& g() { return *game_; }
  std::string Root() const { return root_.string(); }
  std::string Path(const std::string& relative) const {
    return (root_ / "baseru" / relative).string();
  }
  std::string DataPath(const std::string& relative) const { return (data_ / relative).string(); }

  // Back to the main menu with nothing open, the settings of start-up, an
  // empty console and the same seed, so that inputs do not depend much on
  // each other.
  void Reset() {
    game::TGameform& g = *game_;
    world::CloseDemoFile(g);
    g.demo.RecordingName.clear();
    g.menu.RecordDemoName.clear();
    g.GameState = game::gsMainMenu;
    g.MatchActive = 0;
    g.Replaying = 0;
    g.quit_requested = false;
    g.settings = settings_;
    std::copy(&keys_[0][0], &keys_[0][0] + sizeof keys_ / sizeof keys_[0][0],
              &g.KeyAssignment[0][0]);
    std::fill(std::begin(g.InputStates), std::end(g.InputStates), 0);
    g.MouseFire = 0;
    g.console.ConsoleLines.clear();
    console::EditOf(g).CommandHistory.assign(1, " ");
    console::EditOf(g).HistoryIndex = 0;
    console::EditOf(g).InputLine = "]";
    g.console.exec_depth = 0;
    g.console.scripts_abandoned = false;
    g.console.script_lines = 0;
    g.rng.Seed(1);
    for (int vk = 1; vk < 256; ++vk) backend.SetKey(vk, false);
    backend.TakeMouseOffsetX();
    backend.Recorder().Played().clear();
    backend.Audio().Start();
  }

  // A match on the named map, as the new-game menu starts it.
  bool StartMatchOn(const std::string& map) {
    game::TGameform& g = *game_;
    for (size_t i = 0; i < g.menu.MapList.size(); ++i) {
      if (g.menu.MapList[i] != map) continue;
      g.GameState = game::gsMatch;
      world::StartMatch(g, static_cast<int>(i));
      return g.GameState == game::gsMatch && g.MatchActive;
    }
    return false;
  }

  // One loop step, as the runner takes it: the queued input through the
  // game's dispatch, then one timer event, 25 ms of the headless clock.
  void Frame() {
    backend.AdvanceTime(game::kFrameMs);
    app::LoopStep(*game_, pace_);
  }

  platform::HeadlessBackend backend;

 private:
  fs::path data_;
  fs::path root_;
  std::unique_ptr<game::TGameform> game_;
  app::FramePace pace_{app::FramePace::Kind::kEveryStep, 0};
  game::Settings settings_;
  uint16_t keys_[game::kInputStates][game::kKeySlots] = {};
};

}  // namespace fuzz
