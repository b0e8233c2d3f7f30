// The headless runner: the real game (the same start-up and loop step as
// the window, app/loop_step.h) driven by a script of timed events, one
// timer frame per step without waiting.  End-to-end tests, scenario tests
// and benchmarks stand on it.
//
// Event lines, by frame number (lines starting with # and blank lines are
// ignored):
//   <f> key <vk> down|up          <f> mouse move <dx> <dy>
//   <f> mouse left|right down|up  <f> focus lost|gained
//   <f> console <text>
//   <f> start <map file name>     <f> place <player> <x> <y> <angle>
//   <f> set <player> <field> <value>   (health, armor, weapon, ammo<k>,
//                                       owned<k>, quad)
//   <f> dump                      <f> shot <file.bmp>       <f> quit
// Events of frame f are applied before frame f runs; frames count from 0.
// key, mouse and focus lines are input: they become the back end's events
// and the loop step hands them to the game as a window's (Shift held gives
// the shift flag; the mouse's dy is not used).  The other verbs are the
// runner's own and act at once, after the input lines before them.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "paths/paths.h"

namespace game {
class TGameform;
}

namespace app {

using game::TGameform;

struct RunOptions {
  std::string base_dir;  // holds baseru/
  // Where the game reads and writes; unset: portable in base_dir.
  std::optional<paths::Folders> folders;
  uint32_t seed = 1;
  int64_t frames = -1;            // stop after this many frames; -1: at the last event
  std::vector<std::string> args;  // command-line arguments for start-up
  // Network play: "host" (target: the port), "connect" or "spectate"
  // (target: address:port).  The frames then follow the game's 25 ms
  // timer; see net/runner_support.h.
  std::string net_mode, net_target;
  std::string record_name;  // the recording name typed in the menus
};

struct RunEvent {
  int64_t frame = 0;
  int line = 0;
  std::vector<std::string> words;  // after the frame number
  std::string rest;                // text after the verb (for console)
};

// Starts a match on the named map, as the new-game menu would; false when
// the maps folder has no such map.
bool StartMatchOnMap(TGameform& g, const std::string& map_name);

// Parses a script; false with "line N: what is wrong" in *error.
bool ParseRunScript(const std::string& text, std::vector<RunEvent>* events, std::string* error);

// Runs the game headless.  `dump` lines go to out as JSON, one object a
// line.  on_frame (optional) is called after every frame with the game.
// Returns 0; 1 with *error set when the game does not start (missing or
// damaged data; conlog.txt is written with the reason, as the game does);
// 2 with *error set when the script is bad.
int RunScript(const RunOptions& options, const std::vector<RunEvent>& events, std::ostream& out,
              std::string* error, const std::function<void(TGameform&)>& on_frame = nullptr);

// The dump line of the current state; extra_fields (",\"name\":value"...)
// go at its end.  A networked runner adds late_frames and worst_late_ms:
// frames that started more than 50 ms after their tick, and the worst
// lateness; a host adds has_player2 (1 while player 2's client is
// connected).
std::string DumpJson(TGameform& g, int64_t frame, const std::string& extra_fields = {});

}  // namespace app
