// The game's command line: read by main() before anything else starts.
// Unknown arguments are refused (status 2) rather than ignored, so a typo
// in a desktop entry or a script shows at once.
#pragma once

#include <string>
#include <vector>

namespace app {

struct CommandLine {
  bool help = false;
  bool version = false;
  bool full_screen = false;
  bool bit8 = false;     // "bit8" in any letter case: an 8-bit display
  int window_scale = 0;  // --window N; 0: the largest that fits the screen
  std::string base_dir;  // --basedir: the data folder (read only)
  std::string home_dir;  // --homedir: where the player's files go
};

constexpr int kMaxWindowScale = 16;

// Fills *out; false with what is wrong in *error.
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine* out, std::string* error);

// The one-line synopsis, and the whole help text (ends with a newline).
std::string UsageLine();
std::string HelpText();
std::string VersionText();

}  // namespace app
