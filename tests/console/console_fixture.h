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

#include "app/gameform1.h"
#include "console/interpreter.h"

namespace console_test {

namespace fs = std::filesystem;

class TempGameDir {
 public:
  TempGameDir() {
    static int counter = 0;
    root_ = fs::temp_directory_path() /
            ("kb_console_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    fs::remove_all(root_);
    fs::create_directories(root_ / "baseru");
  }
  ~TempGameDir() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  std::string Root() const { return root_.string(); }
  std::string Path(const std::string& relative) const {
    return (root_ / "baseru" / relative).string();
  }
  void Write(const std::string& relative, const std::string& content) const {
    std::ofstream(Path(relative), std::ios::binary) << content;
  }
  std::string Read(const std::string& relative) const {
    std::ifstream in(Path(relative), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  fs::path root_;
};

// The game as start-up leaves the console before the configuration script:
// the history holds " ", the default keys are set.
class ConsoleTest : public ::testing::Test {
 protected:
  ConsoleTest() { g = MakeGame(); }

  std::unique_ptr<app::TGameform> MakeGame() {
    auto game = std::make_unique<app::TGameform>(backend, dir.Root());
    game->console.CommandHistory.push_back(" ");
    game->ModelList = {"a-a", "b-b"};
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
  std::unique_ptr<app::TGameform> g;
};

}  // namespace console_test
