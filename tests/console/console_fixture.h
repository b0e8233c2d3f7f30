// A headless game object over a throwaway folder with an empty baseru/.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../support/temp_game_dir.h"
#include "console/edit_state.h"
#include "console/interpreter.h"
#include "game/gameform.h"
#include "net/commands.h"

namespace console_test {

namespace fs = std::filesystem;

// root/baseru/, removed at the end of the test.
class TempGameDir : public testing_support::TempGameDir {
 public:
  TempGameDir() : testing_support::TempGameDir("kb_console_test") {}
};

// The game as start-up leaves the console before the configuration script:
// the history holds " ", the default keys are set.
class ConsoleTest : public ::testing::Test {
 protected:
  ConsoleTest() { g = MakeGame(); }

  std::unique_ptr<game::TGameform> MakeGame() {
    auto game = std::make_unique<game::TGameform>(backend, dir.Root());
    console::EditOf(*game).CommandHistory.push_back(" ");
    game->ModelList = {"a-a", "b-b"};
    net::InstallHooks(*game);  // start-up's network commands, as `help` lists them
    return game;
  }

  // Executes a line typed after the prompt; returns the console lines it
  // added (its echo first).
  std::vector<std::string> Run(const std::string& typed) {
    const uint64_t before = g->console.TotalLines();
    console::ExecuteLine(*g, "]" + typed);
    const std::vector<std::string>& lines = g->console.ConsoleLines;
    const size_t added = static_cast<size_t>(g->console.TotalLines() - before);
    return {lines.end() - static_cast<ptrdiff_t>(std::min(added, lines.size())), lines.end()};
  }

  TempGameDir dir;
  platform::HeadlessBackend backend;
  std::unique_ptr<game::TGameform> g;
};

}  // namespace console_test
