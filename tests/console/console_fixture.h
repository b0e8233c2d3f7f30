// A headless game object over a throwaway folder with an empty baseru/.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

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
    const size_t before = g->console.ConsoleLines.size();
    console::ExecuteLine(*g, "]" + typed);
    return {g->console.ConsoleLines.begin() + before, g->console.ConsoleLines.end()};
  }

  TempGameDir dir;
  platform::HeadlessBackend backend;
  std::unique_ptr<game::TGameform> g;
};

}  // namespace console_test
