// The console page and its input line.
#pragma once

#include <string>

namespace game {
class TGameform;
}

namespace app {

// Edits text in place by one key press (Backspace, or one character by the
// key table); shift is the modifier set, of which only Shift counts.
void TypeKey(int key, int shift, std::string& text);
// Key-down while GameState is gsConsole.
void HandleConsoleKey(game::TGameform& g, int key, int shift);
// The console page over the frozen map, then flip and caption.
void DrawConsole(game::TGameform& g);
// Whether a console line (Windows-1251) shows whole in the page's row.
bool ConsoleLineFits(game::TGameform& g, const std::string& line);

}  // namespace app
