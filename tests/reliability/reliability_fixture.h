// A headless game on a throwaway data folder, for the fault tests: the
// built data linked in, with maps/ and models/ made here (links to the
// built ones) so that tests can add broken files beside them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/frame_loop.h"
#include "app/loop_step.h"
#include "app/screens.h"
#include "app/startup.h"
#include "fuzz/harness/invariants.h"
#include "game/gameform.h"
#include "platform/backend.h"
#include "tests/app/test_data_dir.h"

namespace reliability {

namespace fs = std::filesystem;

constexpr int kEnter = 13, kEsc = 27, kLeft = 37, kUp = 38, kRight = 39, kDown = 40;

class GameOnDisk {
 public:
  GameOnDisk() : dir_({"maps", "models"}) {
    const fs::path built = fs::path(KB_BUILD_DIR) / "baseru";
    fs::create_directories(dir_.Path("maps"));
    for (const auto& entry : fs::directory_iterator(built / "maps"))
      fs::create_symlink(entry.path(), dir_.Path("maps/" + entry.path().filename().string()));
    fs::create_directories(dir_.Path("models"));
    for (const auto& entry : fs::directory_iterator(built / "models"))
      fs::create_directory_symlink(entry.path(),
                                   dir_.Path("models/" + entry.path().filename().string()));
  }

  // models/<name> made of grunt's files, linked in, its description as
  // <name>.kmd; the files named in `left_out` (grunt's names) are not, so
  // that the test can put its own there.
  fs::path ModelFromGrunt(const std::string& name, const std::set<std::string>& left_out) const {
    const fs::path folder = Path("models/" + name);
    fs::create_directories(folder);
    for (const auto& entry :
         fs::directory_iterator(fs::path(KB_BUILD_DIR) / "baseru/models/grunt")) {
      const std::string file = entry.path().filename().string();
      if (left_out.count(file)) continue;
      fs::create_symlink(entry.path(), folder / (file == "grunt.kmd" ? name + ".kmd" : file));
    }
    return folder;
  }

  // Start-up with a fixed seed; call after preparing the folder.
  void Start() {
    game_ = std::make_unique<game::TGameform>(backend, dir_.Root());
    game_->rng.Seed(1);
    game_->keep_seed = true;
    started_ = app::FormCreate(*game_, {});
  }

  game::TGameform& g() { return *game_; }
  bool started() const { return started_; }
  const testing_support::TestDataDir& dir() const { return dir_; }
  std::string Path(const std::string& relative) const { return dir_.Path(relative); }

  // Presses through the game's dispatch, as a window delivers them.
  void Key(int vk, int times = 1) {
    platform::Event e;
    e.key = vk;
    for (int i = 0; i < times; ++i) {
      e.type = platform::Event::Type::KeyDown;
      backend.PushEvent(e);
      e.type = platform::Event::Type::KeyUp;
      backend.PushEvent(e);
      app::DispatchPendingEvents(*game_);
    }
  }

  // Frames of the timer; the invariants must hold after each.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      backend.AdvanceTime(25);
      app::TimeTimer(*game_);
      const std::string why = fuzz::CheckGame(*game_);
      ASSERT_EQ(why, "") << "after frame " << i;
    }
  }

  // Index of a name in a list, or -1.
  static int IndexOf(const std::vector<std::string>& list, const std::string& name) {
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i] == name) return static_cast<int>(i);
    return -1;
  }

  // Main menu -> new game, the map chosen with Right, start.
  void StartMatchByMenu(const std::string& map) {
    game_->GameState = game::gsMainMenu;
    app::ScreensOf(*game_).menus.MenuItem = 1;
    Key(kEnter);
    const int index = IndexOf(game_->menu.MapList, map);
    ASSERT_GE(index, 0) << map << " is not in the map list";
    Key(kLeft, static_cast<int>(game_->menu.MapList.size()));
    Key(kRight, index);
    Key(kDown, 6);
    Key(kEnter);
  }

  // Main menu -> replay, the demo chosen with Right, start.
  void StartReplayByMenu(const std::string& demo) {
    game_->GameState = game::gsMainMenu;
    app::ScreensOf(*game_).menus.MenuItem = 1;
    Key(kDown, 2);
    Key(kEnter);
    const int index = IndexOf(game_->menu.DemoList, demo);
    ASSERT_GE(index, 0) << demo << " is not in the demo list";
    Key(kLeft, static_cast<int>(game_->menu.DemoList.size()));
    Key(kRight, index);
    Key(kDown, 6);
    Key(kEnter);
  }

  // Whether some console line contains the text.
  bool ConsoleSays(const std::string& text) const {
    for (const std::string& line : game_->console.ConsoleLines)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  platform::HeadlessBackend backend;

 private:
  testing_support::TestDataDir dir_;
  std::unique_ptr<game::TGameform> game_;
  bool started_ = false;
};

}  // namespace reliability
