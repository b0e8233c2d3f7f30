// The command interpreter: the one entry for every console command.
//
// Callers: the console page (the typed line), start-up ("]exec config"),
// the match key F4 ("]exec slow"), match and replay start and shutdown
// ("astoprecord"), replay start (the model lines).  Every line is echoed
// into ConsoleLines and the command history (console/edit_state.h) before it acts, except the quiet
// lines of a silent replay restart; commands never fail.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace game {
class TGameform;
}

namespace console {

// Scripts may run scripts this deep; an exec that would go deeper is
// refused with a console line and the script that asked goes on.
constexpr int kMaxScriptDepth = 16;
// The lines all the scripts of one top-level command may run together: a
// script that runs itself several times would otherwise run for ever
// within the depth limit.  Past it every running script stops, with a
// console line.
constexpr int64_t kMaxScriptLines = 20000;

// Executes one line; its first character is the prompt position and is
// skipped whatever it is.
void ExecuteLine(game::TGameform& g, const std::string& line);
// The same commands without echo or history; the console lines they add
// are dropped again (a silent replay restart).
void ExecuteLineQuietly(game::TGameform& g, const std::string& line);
// Lets the game run console lines (game::Hooks::run_console_line and
// run_console_line_quietly).
void InstallHooks(game::TGameform& g);
// The number reader of every numeric setting.
int32_t ParseSetting(const std::string& text, int32_t low, int32_t high);

// exec: runs baseru/<name>.cfg line by line, each with "]" in front; the
// file name's letter case does not matter.  A script in UTF-8 is
// converted to Windows-1251 first; one in Windows-1251 is read as it is.
// A missing file, one that is not a regular file, or a name that would
// leave baseru/ (a path separator, "..", a NUL byte), runs nothing and
// says nothing.
void RunScript(game::TGameform& g, const std::string& name);
// A script's text as lines: they end at CR LF, CR or LF; a last line
// without an end counts, an empty text has none.
std::vector<std::string> SplitScriptLines(const std::string& text);

}  // namespace console
