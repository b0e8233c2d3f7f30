// The key-binding screen: nineteen rows, of which twelve can take a new key
// by pressing it.
#include "app/menu_common.h"
#include "app/screens.h"
#include "console/keys.h"
#include "game/gameform.h"

namespace app::menu {

namespace {

// Shows and edits key bindings from one table, whose index is also the selected MenuItem.
// Rebinding takes two key presses: Enter sets WaitingForKey, and the next key goes into slot 0 of
// the row's input state. Drawing reads the same slot, so a new binding shows on the next draw.
constexpr int kNone = -1;

// A settable row needs a real state, because the key handler indexes KeyAssignment with it
// unchecked. A row with kNone needs fixed text if it is to be drawn.
struct KeyRow {
  int y;
  int label_x;
  const char* label;
  int state;          // input state shown, or kNone
  bool settable;      // a pressed key becomes its assignment
  const char* fixed;  // shown instead of a key name, or nullptr
};

// Entry 0 is a filler that lets items 1 to 19 index the table directly. It is not settable, so Row
// can return it for an item out of range.
constexpr KeyRow kRows[] = {
    {0, 0, "", kNone, false, nullptr},
    {50, 268, "вперед", game::kP1Forward, true, nullptr},
    {70, 276, "назад", game::kP1Back, true, nullptr},
    {90, 224, "поворот влево", game::kP1TurnLeft, true, nullptr},
    {110, 218, "поворот вправо", game::kP1TurnRight, true, nullptr},
    {130, 252, "шаг влево", game::kP1StepLeft, true, nullptr},
    {150, 245, "шаг вправо", game::kP1StepRight, true, nullptr},
    {170, 257, "стрелять", game::kP1Fire, true, nullptr},
    {190, 232, "след. оружие", game::kP1ChangeWeapon, true, nullptr},
    {230, 268, "вперед", game::kP2Forward, true, nullptr},
    {250, 276, "назад", game::kP2Back, true, nullptr},
    {270, 224, "поворот влево", kNone, false, "MOUSE <-"},
    {290, 218, "поворот вправо", kNone, false, "MOUSE ->"},
    {310, 252, "шаг влево", game::kP2StepLeft, true, nullptr},
    {330, 245, "шаг вправо", game::kP2StepRight, true, nullptr},
    {350, 257, "стрелять", game::kP2FireShown, false, nullptr},
    {370, 232, "след. оружие", game::kP2ChangeWeaponShown, false, nullptr},
    {410, 244, "статистика", kNone, false, "F1"},
    {430, 203, "сделать скриншот", kNone, false, "F5"},
    {450, 130, "убрать/показать информацию", kNone, false, "F2"},
};
// Must equal the number of entries after the filler, since drawing, selection and Row all rely on
// it.
constexpr int kRowCount = 19;

const KeyRow& Row(int item) { return kRows[(item >= 1 && item <= kRowCount) ? item : 0]; }

std::string RowValue(const TGameform& g, const KeyRow& row) {
  // Tested first because rows with fixed text may have state -1, which must not be used as an
  // index.
  if (row.fixed != nullptr) return row.fixed;
  return console::KeyName(g.KeyAssignment[row.state][0]);
}

}  // namespace

void DrawKeysScreen(TGameform& g) {
  g.surface.Fill(0);
  UseStyle(g, kLabelColor);
  Label(g, 190, 30, "игрок 1:");
  Label(g, 190, 210, "игрок 2:");
  for (int item = 1; item <= kRowCount; ++item) {
    const KeyRow& row = kRows[item];
    Label(g, row.label_x, row.y, row.label);
    Value(g, row.y, RowValue(g, row));
  }
  const KeyRow& selected = Row(ScreensOf(g).menus.MenuItem);
  if (ScreensOf(g).menus.MenuItem >= 1 && ScreensOf(g).menus.MenuItem <= kRowCount) {
    // "=" shows that a key is awaited; rows that can't be changed keep ">" even during the wait.
    Marker(g, selected.y, ScreensOf(g).menus.WaitingForKey && selected.settable ? "=" : ">");
  }
}

void KeysScreenKey(TGameform& g, int key) {
  if (ScreensOf(g).menus.WaitingForKey) {
    // Any key ends the wait, Esc and Enter included: it is the key chosen.
    ScreensOf(g).menus.WaitingForKey = 0;
    const KeyRow& row = Row(ScreensOf(g).menus.MenuItem);
    // On a fixed row the key is simply dropped. Other rows aren't checked, so one key can end up
    // bound to two actions.
    if (row.settable) g.KeyAssignment[row.state][0] = static_cast<uint16_t>(key);
    return;
  }
  if (MoveSelection(ScreensOf(g).menus.MenuItem, key, kRowCount)) return;
  if (key == kKeyEnter) ScreensOf(g).menus.WaitingForKey = 1;
  if (key == kKeyEsc) Enter(g, game::gsOptions, 3);
}

}  // namespace app::menu
