// Fuzz target: console input.  The input runs as a script ("]exec fuzz"
// with the input as baseru/fuzz.cfg) and then line by line through
// ExecuteLine, during a match on arena.kmp; a few frames follow each.
#pragma once

#include <string>

#include "console/interpreter.h"
#include "fuzz/harness/fuzz_game.h"
#include "fuzz/harness/invariants.h"

namespace fuzz {

class ConsoleTarget {
 public:
  static constexpr size_t kMaxLines = 64;
  static constexpr int kFrames = 3;

  explicit ConsoleTarget(const std::string& data_dir) : game_(data_dir, "fuzz_console") {
    game_.Start();
  }

  std::string Run(const uint8_t* data, size_t size) {
    game_.Reset();
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!WriteBytes(game_.Path("fuzz.cfg"), data, size)) return "cannot write the script";
    game::TGameform& g = game_.g();
    if (!game_.StartMatchOn("arena.kmp")) return "no match on arena.kmp";

    console::ExecuteLine(g, "]exec fuzz");
    std::string why = Frames();
    if (!why.empty()) return "after exec: " + why;
    const std::vector<std::string> lines = console::SplitScriptLines(text);
    for (size_t i = 0; i < lines.size() && i < kMaxLines; ++i) {
      console::ExecuteLine(g, "]" + lines[i]);
      why = CheckGame(g);
      if (!why.empty()) return "after line " + std::to_string(i + 1) + ": " + why;
    }
    why = Frames();
    if (!why.empty()) return "after the lines: " + why;
    if (g.console.exec_depth != 0 || g.console.scripts_abandoned || g.console.script_lines != 0)
      return "script nesting left behind";
    return "";
  }

 private:
  std::string Frames() {
    for (int f = 0; f < kFrames; ++f) {
      game_.backend.SetKey(38, f == 0);
      game_.Frame();
      std::string why = CheckGame(game_.g());
      if (!why.empty()) return why;
    }
    return "";
  }

  FuzzGame game_;
};

}  // namespace fuzz
