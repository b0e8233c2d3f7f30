// Text styles, row drawing and row selection shared by the menu screens.
#include "app/menu_common.h"

#include "app/screens.h"
#include "game/gameform.h"
#include "platform/text_codec.h"

namespace app::menu {

// Gives the menu screens one way to set text style, place rows and move a selection. Text is the
// common path for labels, values and markers; it sets colour and a clear brush on each call but
// not the font, so UseStyle has to come first. Row numbers start at 1, list indexes at 0.
void UseStyle(TGameform& g, platform::ColorRef color, int size) {
  g.canvas.SetFont("courier new ", size, color, true);
  g.canvas.SetBrush(color, true);
}

void Text(TGameform& g, int x, int y, platform::ColorRef color, const std::string& cp1251) {
  g.canvas.SetFontColor(color);
  g.canvas.SetBrush(color, true);
  g.canvas.TextOut(x, y, cp1251);
}

void Label(TGameform& g, int x, int y, const char* utf8, platform::ColorRef color) {
  Text(g, x, y, color, platform::Cp1251(utf8));
}

void RightLabel(TGameform& g, int right, int y, const char* utf8, platform::ColorRef color) {
  const std::string text = platform::Cp1251(utf8);
  // The width depends on the current font: with right = 313, a text 80 pixels wide starts at 233.
  Text(g, right - g.canvas.TextWidth(text), y, color, text);
}

void Value(TGameform& g, int y, const std::string& cp1251) {
  Text(g, kValueX, y, kValueColor, cp1251);
}

void Marker(TGameform& g, int y, const char* marker) { Text(g, kMarkerX, y, kValueColor, marker); }

std::string YesNo(bool on) { return platform::Cp1251(on ? "да" : "нет"); }

void DrawBox(TGameform& g, int left, int top, int right, int bottom) {
  g.canvas.SetBrush(kBoxColor, false);
  g.canvas.SetPen(kBoxColor, 0);
  g.canvas.Rectangle(left, top, right, bottom);
  // Back to the canvas defaults: clear brush for text, a 1-pixel black pen.
  g.canvas.SetBrush(kBoxColor, true);
  g.canvas.SetPen(platform::MakeColor(0, 0, 0), 1);
}

bool MoveSelection(uint8_t& item, int key, int rows) {
  if (key == kKeyDown) {
    // With 6 rows, Down goes from 6 to 1 and Up from 1 to 6. An item outside the range is also
    // brought back into it.
    item = static_cast<uint8_t>(item >= rows ? 1 : item + 1);
    return true;
  }
  if (key == kKeyUp) {
    item = static_cast<uint8_t>(item <= 1 ? rows : item - 1);
    return true;
  }
  return false;
}

bool StepThroughList(int& index, int key, int count) {
  if (key == kKeyRight) {
    // An empty list leaves the index alone, and Entry then returns "".
    if (index + 1 < count) ++index;
    return true;
  }
  if (key == kKeyLeft) {
    if (index - 1 >= 0) --index;
    return true;
  }
  return false;
}

std::string Entry(const std::vector<std::string>& list, int index) {
  if (index < 0 || index >= static_cast<int>(list.size())) return "";
  return list[static_cast<size_t>(index)];
}

// Only the state and row change; a screen that needs data has it loaded by the caller, as
// MainMenuKey does for demos.
void Enter(TGameform& g, uint16_t state, uint8_t item) {
  g.GameState = state;
  ScreensOf(g).menus.MenuItem = item;
}

}  // namespace app::menu
