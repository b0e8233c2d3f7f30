// Fuzz target: a .kdm demo file, replayed from the replay menu on arena.kmp.
// The header picks the map and the models, the tables steer the spawns and
// the frames move the players; at most kFrames frames are replayed.
#pragma once

#include <string>

#include "app/frame_loop.h"
#include "app/screens.h"
#include "fuzz/harness/fuzz_game.h"
#include "fuzz/harness/invariants.h"

namespace fuzz {

class DemoTarget {
 public:
  static constexpr int kFrames = 300;
  static constexpr int kEnter = 13;
  static constexpr int kStartRow = 7;

  explicit DemoTarget(const std::string& data_dir) : game_(data_dir, "fuzz_kdm") { game_.Start(); }

  std::string Run(const uint8_t* data, size_t size) {
    game_.Reset();
    if (!WriteBytes(game_.Path("demos/fuzz.kdm"), data, size))
      return "cannot write the scratch demo";
    game::TGameform& g = game_.g();
    g.menu.DemoList = {"fuzz.kdm"};
    g.menu.DemoIndex = 0;
    g.GameState = game::gsReplayMenu;
    app::ScreensOf(g).menus.MenuItem = kStartRow;
    app::FormKeyDown(g, kEnter, 0);
    std::string why = CheckGame(g);
    for (int f = 0; f < kFrames && why.empty() && g.GameState == game::gsMatch; ++f) {
      game_.Frame();
      why = CheckGame(g);
    }
    if (why.empty() && g.GameState == game::gsMatch && !g.Replaying) why = "a replay turned live";
    world::CloseDemoFile(g);
    return why;
  }

 private:
  FuzzGame game_;
};

}  // namespace fuzz
