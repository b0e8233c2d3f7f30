// The console page: line input, history recall and drawing.
#include "app/console_page.h"

#include <algorithm>

#include "app/frame_loop.h"
#include "app/screens.h"
#include "app/shared_view.h"
#include "console/edit_state.h"
#include "console/interpreter.h"
#include "game/gameform.h"
#include "platform/backend.h"
#include "platform/text_codec.h"

namespace app {

namespace {

constexpr int kBackspace = 8;
constexpr int kEnter = 13;
constexpr int kPageUp = 33;
constexpr int kPageDown = 34;
constexpr int kUp = 38;
constexpr int kConsoleKey = 192;  // the key left of 1 opens and closes the console
constexpr int kVisibleLines = 14;
// A glyph of the size-8 font is several pixels wide, so no more than this
// many characters can show in the 640-pixel row; the rest is not handed to
// the text renderer at all, which keeps megabyte-long lines cheap.
constexpr size_t kMaxShownChars = 256;

struct TypedChars {
  int key;
  char plain;
  char shifted;
};

constexpr TypedChars kPunctuation[] = {
    {32, ' ', ' '},  {189, '-', '_'},  {187, '=', '+'}, {192, '`', '~'},
    {188, ',', '<'}, {190, '.', '>'},  {186, ';', ':'}, {222, '\'', '"'},
    {191, '/', '?'}, {220, '\\', '|'}, {219, '[', '{'}, {221, ']', '}'},
};

// The digit row with Shift, for 0, 1, ..., 9.
constexpr char kShiftedDigits[] = ")!@#$%^&*(";

// The character a key types, or 0 when it types none.
char TypedChar(int key, bool shift) {
  if (key >= 'A' && key <= 'Z') return static_cast<char>(shift ? key : key - 'A' + 'a');
  if (key >= '0' && key <= '9') return shift ? kShiftedDigits[key - '0'] : static_cast<char>(key);
  for (const TypedChars& entry : kPunctuation) {
    if (entry.key == key) return shift ? entry.shifted : entry.plain;
  }
  return 0;
}

void RecallHistory(console::EditState& console) {
  if (console.HistoryIndex < 0) return;
  // The index is the interpreter's; guard it anyway against a history that
  // someone else shortened.
  if (console.HistoryIndex < static_cast<int>(console.CommandHistory.size())) {
    console.InputLine = "]" + console.CommandHistory[console.HistoryIndex];
  }
  --console.HistoryIndex;
}

std::string VisiblePart(const std::string& line) { return line.substr(0, kMaxShownChars); }

// Scrolled back, the page's last row shows this mark instead of a line, so
// the player knows newer lines lie below.
const char kScrolledMark[] = "^   ^   ^   ^   ^   ^   ^   ^   ^   ^   ^   ^";

// The page looks at the log: a line added since it last looked brings it
// back to the newest line.
ConsolePageState& PageOf(game::TGameform& g) {
  ConsolePageState& page = ScreensOf(g).console_page;
  if (page.seen_lines != g.console.TotalLines()) {
    page.seen_lines = g.console.TotalLines();
    page.scrolled_back = 0;
  }
  return page;
}

// PageUp and PageDown move by the lines a scrolled page shows less one, so
// one line stays in
// sight; the oldest kept line can reach the page's top row and no further.
void Scroll(game::TGameform& g, int pages) {
  ConsolePageState& page = PageOf(g);
  const int count = static_cast<int>(g.console.ConsoleLines.size());
  const int deepest = std::max(0, count - (kVisibleLines - 1));
  page.scrolled_back = std::clamp(page.scrolled_back + pages * (kVisibleLines - 2), 0, deepest);
}

constexpr int kLineLeft = 5;  // pixels left of every line
constexpr int kPageWidth = 640;

void SetLineFont(platform::Canvas& canvas) {
  canvas.SetFont("courier new ", 8, platform::MakeColor(192, 199, 192), true);
}

}  // namespace

void TypeKey(int key, int shift, std::string& text) {
  if (key == kBackspace) {
    if (!text.empty()) text.pop_back();
    return;
  }
  const char c = TypedChar(key, (shift & platform::kShiftFlag) != 0);
  if (c) text += c;
}

void HandleConsoleKey(game::TGameform& g, int key, int shift) {
  console::EditState& console = console::EditOf(g);
  TypeKey(key, shift, console.InputLine);
  if (console.InputLine.empty()) console.InputLine = "]";
  if (key == kConsoleKey) {
    g.GameState = game::gsMatch;
    console.InputLine = "]";
  }
  if (key == kEnter) console::ExecuteLine(g, console.InputLine);
  if (key == kUp) RecallHistory(console);
  if (key == kPageUp) Scroll(g, 1);
  if (key == kPageDown) Scroll(g, -1);
}

void ScrollConsole(game::TGameform& g, int pages) { Scroll(g, pages); }

std::vector<std::string> ConsoleRows(game::TGameform& g) {
  const std::vector<std::string>& lines = g.console.ConsoleLines;
  const int back = PageOf(g).scrolled_back;
  std::vector<std::string> rows;
  // Scrolled back, the last row holds the mark and the lines start above.
  if (back > 0) rows.push_back(kScrolledMark);
  for (int i = static_cast<int>(lines.size()) - 1 - back;
       i >= 0 && static_cast<int>(rows.size()) < kVisibleLines; --i)
    rows.push_back(lines[i]);
  return rows;
}

void DrawConsole(game::TGameform& g) {
  DrawMapBackdrop(g);
  g.surface.FillRect({0, 0, 640, 240}, 0);
  g.surface.FillRect({0, 240, 640, 241}, 14);  // blue 14 of 31: the line under the page

  platform::Canvas& canvas = g.canvas;
  canvas.SetBrush(0, true);
  canvas.SetFont("courier new ", 70, platform::MakeColor(43, 43, 43), true);
  canvas.TextOut(30, 65, platform::Cp1251("КЛАЦБОЙ"));

  SetLineFont(canvas);
  canvas.TextOut(kLineLeft, 220, VisiblePart(console::EditOf(g).InputLine));
  const std::vector<std::string> rows = ConsoleRows(g);
  for (size_t k = 0; k < rows.size(); ++k)
    canvas.TextOut(kLineLeft, 200 - 15 * static_cast<int>(k), VisiblePart(rows[k]));
  canvas.Release();
  FlipScreen(g);
}

bool ConsoleLineFits(game::TGameform& g, const std::string& line) {
  SetLineFont(g.canvas);
  const bool fits = kLineLeft + g.canvas.TextWidth(VisiblePart(line)) <= kPageWidth;
  g.canvas.Release();
  return fits && line.size() <= kMaxShownChars;
}

}  // namespace app
