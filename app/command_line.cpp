/*
 * Turns the argument list into a CommandLine and supplies the usage, help and version texts.
 * ParseCommandLine walks the arguments once, splits --name=value at the first equals sign and
 * builds its result in a local copy, so *out changes only when the whole line was accepted. On
 * refusal it stops at the first bad argument and leaves a message in *error. The parser and the
 * help text share kMaxWindowScale, so the range they state stays the same.
 */
#include "app/command_line.h"

#include <cstdlib>

namespace app {

namespace {

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// A whole number 1..kMaxWindowScale, nothing else.
bool ParseScale(const std::string& text, int* scale) {
  // The two-character limit keeps atoi far from overflow; "08" passes as 8, while "016" is refused
  // for its length although its value is in range.
  if (text.empty() || text.size() > 2) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  const int value = std::atoi(text.c_str());
  if (value < 1 || value > kMaxWindowScale) return false;
  *scale = value;
  return true;
}

}  // namespace

bool ParseCommandLine(const std::vector<std::string>& args, CommandLine* out, std::string* error) {
  CommandLine line;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    // --name=value reads as --name value.
    std::string value;
    bool has_value = false;
    const size_t equals = arg.find('=');
    if (arg.rfind("--", 0) == 0 && equals != std::string::npos) {
      value = arg.substr(equals + 1);
      arg.resize(equals);
      has_value = true;
    }
    // Takes the text after the equals sign if there was one, else steps i on to consume the next
    // argument, which counts as a value even when it starts with dashes. False when nothing
    // follows or the value is empty, as in "--basedir=".
    auto take_value = [&](std::string* into) {
      if (!has_value) {
        if (i + 1 >= args.size()) return false;
        value = args[++i];
      }
      *into = value;
      return !value.empty();
    };
    bool ok = true;
    if (arg == "--help" || arg == "-h") {
      line.help = true;
    } else if (arg == "--version") {
      line.version = true;
    } else if (arg == "--fullscreen") {
      line.full_screen = true;
    } else if (Lower(arg) == "bit8") {
      line.bit8 = true;
    } else if (arg == "--basedir") {
      ok = take_value(&line.base_dir);
    } else if (arg == "--homedir") {
      ok = take_value(&line.home_dir);
    } else if (arg == "--window") {
      std::string scale;
      ok = take_value(&scale) && ParseScale(scale, &line.window_scale);
      if (!ok) {
        *error = "--window wants a scale from 1 to " + std::to_string(kMaxWindowScale);
        return false;
      }
    } else {
      *error = "unknown argument '" + args[i] + "'";
      return false;
    }
    // Only the two folder options get here with ok false, since --window returns with its own
    // message.
    if (!ok) {
      *error = arg + " wants a folder";
      return false;
    }
    // The flag is already set in line by now, but --help=1 still leaves *out alone because line is
    // dropped on return.
    if (has_value && (arg == "--help" || arg == "--version" || arg == "--fullscreen")) {
      *error = arg + " takes no value";
      return false;
    }
  }
  *out = line;
  return true;
}

std::string UsageLine() {
  return "usage: klatsboy [--help] [--version] [--basedir DIR] [--homedir DIR] [--fullscreen] "
         "[--window N] [bit8]";
}

std::string HelpText() {
  return UsageLine() +
         "\n"
         "Two-player top-down deathmatch on one screen, one keyboard and a mouse.\n"
         "\n"
         "  --help          show this text and quit\n"
         "  --version       show the version and quit\n"
         "  --basedir DIR   read the game data from DIR (a baseru folder); it is never written\n"
         "  --homedir DIR   keep settings, the console log, demos, screenshots and your own\n"
         "                  maps, models and scripts in DIR\n"
         "  --fullscreen    start in full screen\n"
         "  --window N      open the window at N times 640x480 (1 to " +
         std::to_string(kMaxWindowScale) +
         ")\n"
         "  bit8            run the display at 8 bits per pixel\n"
         "\n"
         "Installed, the game reads <prefix>/share/klatsboy/baseru and writes to\n"
         "$XDG_DATA_HOME/klatsboy (~/.local/share/klatsboy); the player's files there\n"
         "win over the shipped ones.  Run from a folder holding baseru/, it reads and\n"
         "writes there.\n";
}

std::string VersionText() { return "klatsboy v0.03beta\n"; }

}  // namespace app
