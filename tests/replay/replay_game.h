// The game the replay tests drive: the generated data, one shipped demo
// copied into demos/, a fixed seed and no limits.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "../demo/game_data_dir.h"
#include "app/startup.h"
#include "game/gameform.h"
#include "game/world/demo_length.h"

namespace replay_test {

// Copies `demo` to demos/<entry> and creates the game; returns the demo's
// frames, or -1 when the game did not start.
inline int64_t PrepareReplayGame(demo_test::GameDataDir& dir, game::TGameform& g,
                                 const std::filesystem::path& demo, const std::string& entry) {
  std::filesystem::copy_file(demo, dir.Path("demos/" + entry));
  g.rng.Seed(7);
  g.keep_seed = true;
  if (!app::FormCreate(g, {})) return -1;
  g.settings.fraglimit = g.settings.timelimit = 0;
  g.settings.MenuFragLimit = g.settings.MenuTimeLimit = 0;
  return world::DemoFramesOfFile(dir.Path("demos/" + entry));
}

}  // namespace replay_test
