// The new-match menu: map, time and frag limits, the recording name, the
// two player set-ups and the start.
#include "app/console_page.h"
#include "app/menu_common.h"
#include "app/menus.h"
#include "app/screens.h"
#include "game/gameform.h"
#include "game/world/match_start.h"
#include "platform/text_codec.h"

namespace app::menu {

namespace {

constexpr int kRows = 7;
enum Row { kMap = 1, kTimeLimit, kFragLimit, kRecording, kPlayer1, kPlayer2, kStart };
// Row values start at 1, so entry 0 is only a filler that lets a Row index the table directly. The
// marker does not read this table: ListMenuMarkerY works out the same heights, and a moved row has
// to change in both.
constexpr int kRowY[kRows + 1] = {0, 170, 205, 225, 245, 265, 285, 305};
constexpr size_t kMaxNameBeforeTyping = 20;  // the name grows to at most 21
constexpr int kMaxValueBeforeTyping = 99;    // three digits at most

// A typed digit is refused once the value has three digits; Backspace
// always works.
void EditLimit(int key, int32_t& value) {
  // The test looks at the value before the key: 99 still takes a 9 and becomes 999, while 100
  // refuses any further digit. Backspace then brings 999 back to 99, and typing is open again.
  if (value <= kMaxValueBeforeTyping || key == kKeyBackspace) {
    int v = value;
    TypeDigit(key, v);
    value = v;
  }
}

void SelectMap(TGameform& g, int key) {
  const int count = static_cast<int>(g.menu.MapList.size());
  // The title comes from the map's file, so it is read again only when StepThroughList reports a
  // step, not on each draw.
  if (StepThroughList(g.menu.MapIndex, key, count)) ReadSelectedMapTitle(g);
}

}  // namespace

// The recording name becomes a file name in the demos folder, so the path
// separators are refused here.
void EditRecordName(std::string& name, int key, int shift) {
  if (name.size() > kMaxNameBeforeTyping && key != kKeyBackspace) return;
  // The key is tried on a copy, so a refused separator leaves the name exactly as it was.
  std::string typed = name;
  app::TypeKey(key, shift, typed);
  // Only a text that grew is checked, so Backspace is never turned down.
  if (typed.size() > name.size() && (typed.back() == '/' || typed.back() == '\\')) return;
  name = typed;
}

// Row 1 stands apart at 170; the others follow in steps of 20, from 205 for row 2 to 305 for row
// 7. The replay menu shares this spacing.
int ListMenuMarkerY(int row) { return row == 1 ? 170 : 165 + 20 * row; }

void DrawNewGameMenu(TGameform& g) {
  g.surface.Fill(0);
  UseStyle(g, kLabelColor);
  Label(g, 278, kRowY[kMap], "карта");
  Label(g, 187, kRowY[kTimeLimit], "ограничение времени");
  Label(g, 193, kRowY[kFragLimit], "ограничение фрагов");
  Label(g, 270, kRowY[kRecording], "реплэй");
  Label(g, 270, kRowY[kPlayer1], "игрок 1", kValueColor);
  Label(g, 270, kRowY[kPlayer2], "игрок 2", kValueColor);
  Label(g, 279, kRowY[kStart], "старт", kValueColor);

  Value(g, kRowY[kMap], ScreensOf(g).menus.MapTitle);
  Value(g, 184, platform::FileNameForDisplay(Entry(g.menu.MapList, g.menu.MapIndex)));
  Value(g, kRowY[kTimeLimit], std::to_string(g.settings.MenuTimeLimit));
  Value(g, kRowY[kFragLimit], std::to_string(g.settings.MenuFragLimit));
  const std::string& name = g.menu.RecordDemoName;
  // The stored name has no extension; ".kdm" is added here for display only.
  Value(g, kRowY[kRecording], name.empty() ? platform::Cp1251("нет") : name + ".kdm");
  Marker(g, ListMenuMarkerY(ScreensOf(g).menus.MenuItem));
}

void NewGameMenuKey(TGameform& g, int key, int shift) {
  if (MoveSelection(ScreensOf(g).menus.MenuItem, key, kRows)) return;
  switch (ScreensOf(g).menus.MenuItem) {
    case kMap:
      SelectMap(g, key);
      break;
    case kTimeLimit:
      // The menu's limit and the match's own limit take the same key one after the other, each
      // tested by its own value. If they were equal before the key, they are equal after it.
      EditLimit(key, g.settings.MenuTimeLimit);
      EditLimit(key, g.settings.timelimit);
      break;
    case kFragLimit:
      EditLimit(key, g.settings.MenuFragLimit);
      EditLimit(key, g.settings.fraglimit);
      break;
    case kRecording:
      EditRecordName(g.menu.RecordDemoName, key, shift);
      break;
    case kPlayer1:
      if (key == kKeyEnter) Enter(g, game::gsPlayer1Setup, 1);
      break;
    case kPlayer2:
      if (key == kKeyEnter) Enter(g, game::gsPlayer2Setup, 1);
      break;
    case kStart:
      // With no map selected the entry is empty and Enter does nothing on this row.
      if (key == kKeyEnter && !Entry(g.menu.MapList, g.menu.MapIndex).empty()) {
        Enter(g, game::gsMatch, 1);
        world::StartMatch(g, g.menu.MapIndex);
      }
      break;
    default:
      break;
  }
  if (key == kKeyEsc && g.GameState == game::gsNewGame) Enter(g, game::gsMainMenu, 1);
}

}  // namespace app::menu
