// The player set-up menus, one routine for both players: name, crosshair,
// turning sensitivity, model and (player 1 only) the bot.
#include <algorithm>

#include "app/console_page.h"
#include "app/menu_common.h"
#include "app/screens.h"
#include "game/gameform.h"
#include "game/world/models.h"
#include "platform/draw.h"
#include "platform/text_codec.h"

namespace app::menu {

namespace {

enum Row { kName = 1, kCross, kSensitivity, kModel, kBot };
constexpr int kRowY[] = {0, 170, 190, 210, 230, 250};
constexpr size_t kMaxNameBeforeTyping = 19;  // names stay below 21 characters
constexpr int kMinSensitivity = 1, kMaxSensitivity = 15;

// The settings one player's menu edits.
struct PlayerFields {
  std::string& name;
  uint8_t& cross;
  int16_t& sensitivity;
  int32_t& model;
};

PlayerFields Fields(TGameform& g, int player) {
  game::Settings& s = g.settings;
  if (player == 1) return {s.p1name, s.p1cross, s.ksensitivity, s.p1model};
  return {s.p2name, s.p2cross, s.msensitivity, s.p2model};
}

int Rows(int player) { return player == 1 ? kBot : kModel; }

int CrossPatterns(TGameform& g) {
  const platform::Picture* cross = g.images.Find("cross");
  return cross ? cross->PatternCount() : 0;
}

// Right +1 when the result is at most hi; Left -1 when it is at least lo.
template <typename T>
bool Step(T& value, int key, int lo, int hi) {
  int next = value;
  if (key == kKeyRight && value + 1 <= hi) next = value + 1;
  if (key == kKeyLeft && value - 1 >= lo) next = value - 1;
  if (next == value) return false;
  value = static_cast<T>(next);
  return true;
}

// Steps to the next model that loads: a broken one is passed over (the
// loader says why on the console), so the menu, the saved setting and the
// picture always agree on the model the player wears.
void StepModel(TGameform& g, int player, int32_t& model, int key) {
  int32_t candidate = model;
  while (Step(candidate, key, 0, static_cast<int>(g.ModelList.size()) - 1))
    if (world::LoadModel(g, player, candidate)) break;
  model = g.models[player].index;
}

void DrawCrossPreview(TGameform& g, const PlayerFields& f) {
  DrawBox(g, 336, 192, 348, 204);
  g.canvas.Release();
  if (const platform::Picture* cross = g.images.Find("cross")) {
    platform::DrawSprite(g.surface, *cross, 339, 195, f.cross);
  }
  g.canvas.Release();
}

void DrawModelPreview(TGameform& g, int player) {
  const world::ModelRecord& model = g.models[player];
  DrawBox(g, 490, 160, 510 + model.walkx, 180 + model.walky);
  g.canvas.Release();
  if (const platform::Picture* walk = g.images.Find(player == 1 ? "pl1walk" : "pl2walk")) {
    platform::DrawSprite(g.surface, *walk, 500, 170, 0);
  }
}

}  // namespace

void DrawPlayerMenu(TGameform& g, int player) {
  const PlayerFields f = Fields(g, player);
  g.surface.Fill(0);
  UseStyle(g, kLabelColor);
  Label(g, 291, kRowY[kName], "имя");
  Label(g, 270, kRowY[kCross], "прицел");
  if (player == 1) {
    Label(g, 128, kRowY[kSensitivity], "чувствительность клавиатуры");
  } else {
    Label(g, 167, kRowY[kSensitivity], "чувствительность мыши");
  }
  Label(g, 267, kRowY[kModel], "модель");
  if (player == 1) Label(g, 291, kRowY[kBot], "бот");
  g.canvas.Release();

  DrawCrossPreview(g, f);

  UseStyle(g, kValueColor);
  Value(g, kRowY[kName], f.name);
  Value(g, kRowY[kSensitivity], std::to_string(f.sensitivity));
  Value(g, kRowY[kModel], platform::FileNameForDisplay(Entry(g.ModelList, f.model)));
  if (player == 1) Value(g, kRowY[kBot], YesNo(g.settings.p1bot != 0));
  Marker(g, 150 + 20 * ScreensOf(g).menus.MenuItem);
  g.canvas.Release();

  DrawModelPreview(g, player);
}

void PlayerMenuKey(TGameform& g, int player, int key, int shift) {
  const PlayerFields f = Fields(g, player);
  if (MoveSelection(ScreensOf(g).menus.MenuItem, key, Rows(player))) return;
  switch (ScreensOf(g).menus.MenuItem) {
    case kName:
      if (f.name.size() <= kMaxNameBeforeTyping || key == kKeyBackspace) {
        app::TypeKey(key, shift, f.name);
      }
      break;
    case kCross:
      Step(f.cross, key, 0, std::min(CrossPatterns(g), 255));
      break;
    case kSensitivity:
      Step(f.sensitivity, key, kMinSensitivity, kMaxSensitivity);
      break;
    case kModel:
      StepModel(g, player, f.model, key);
      break;
    case kBot:
      if (player == 1 && key == kKeyLeft) g.settings.p1bot = 1;
      if (player == 1 && key == kKeyRight) g.settings.p1bot = 0;
      break;
    default:
      break;
  }
  if (key == kKeyEsc) Enter(g, game::gsNewGame, player == 1 ? 5 : 6);
}

}  // namespace app::menu
