// The console page's edit state: the line being typed, the lines typed
// before (the history) and where Up recalls from.  The interpreter writes
// all three on every line it runs (ExecuteLine: the line goes into the
// history, the index points at it, the input line is emptied); the console
// page types into the input line and walks the history back with Up.
//
// The game never sees this type: the game object holds it behind
// `TGameform::console_edit`, and the console and the page reach it through
// EditOf, which makes it on first use.
#pragma once

#include <string>
#include <vector>

namespace game {
class TGameform;
}

namespace console {

struct EditState {
  std::string InputLine = "]";  // the prompt, then what is typed
  std::vector<std::string> CommandHistory;
  int HistoryIndex = 0;  // the entry Up recalls next; -1: none left
};

EditState& EditOf(game::TGameform& g);
// A game object that never ran a line reads it as new.
const EditState& EditOf(const game::TGameform& g);

}  // namespace console
