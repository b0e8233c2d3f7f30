// The console page and its input line.
#pragma once

#include <string>
#include <vector>

namespace game {
class TGameform;
}

namespace app {

// Edits text in place by one key press (Backspace, or one character by the
// key table); shift is the modifier set, of which only Shift counts.
void TypeKey(int key, int shift, std::string& text);
// Key-down while GameState is gsConsole: typing, Enter, Up (history),
// PageUp/PageDown (scrolling).
void HandleConsoleKey(game::TGameform& g, int key, int shift);
// Scrolls the page back (pages > 0) or forward by whole pages, as
// PageUp/PageDown do; the mouse wheel on the page calls it too.
void ScrollConsole(game::TGameform& g, int pages);
// The lines the page shows above the input line, the last row first: the
// newest lines, or, scrolled back, the mark and older ones.
std::vector<std::string> ConsoleRows(game::TGameform& g);
// The console page over the frozen map, then flip and caption.
void DrawConsole(game::TGameform& g);
// Whether a console line (Windows-1251) shows whole in the page's row.
bool ConsoleLineFits(game::TGameform& g, const std::string& line);

}  // namespace app
