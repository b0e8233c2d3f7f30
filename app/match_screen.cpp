// The match screen's input side: held controls, the players' steering, the
// camera and the keys that act during a match.
#include "app/match_screen.h"

#include "app/shared_view.h"
#include "console/interpreter.h"
#include "console/keys.h"
#include "game/combat/weapons.h"
#include "game/gameform.h"
#include "game/world/geometry.h"
#include "net/net.h"

namespace app {
namespace {

constexpr int kVkEscape = 27;
constexpr int kVkF1 = 112, kVkF2 = 113, kVkF3 = 114, kVkF4 = 115;
constexpr int kVkF5 = 116, kVkF6 = 117, kVkF7 = 118, kVkF8 = 119, kVkF9 = 120;
constexpr int kVkTilde = 192;

bool IsKeyOfState(const TGameform& g, int key, int state) {
  for (int slot = 0; slot < game::kKeySlots; ++slot)
    if (g.KeyAssignment[state][slot] != 0 && g.KeyAssignment[state][slot] == key) return true;
  return false;
}

}  // namespace

void UpdateCamera(TGameform& g) {
  if (g.settings.cameratype == 0) {
    g.world.CameraX = g.world.CameraY = 0;
  } else if (g.settings.cameratype == 1) {
    if (const world::Tplayer* p2 = g.world.Player(2)) {
      const world::Pose shown = world::ShownPose(g, *p2);
      g.world.CameraX = 300 - world::Rnd(shown.x);
      g.world.CameraY = 220 - world::Rnd(shown.y);
    }
  } else if (g.settings.cameratype == game::kSharedViewCamera) {
    BeginSharedView(g);
  }
}

bool HandleGlobalKey(TGameform& g, int key) {
  if (key == kVkF5) {
    ScreenshotWithNotice(g);
    return true;
  }
  if (!g.MatchActive) return false;
  switch (key) {
    case kVkF6:
      g.settings.cameratype = 0;
      return true;
    case kVkF7:
      g.settings.cameratype = 1;
      return true;
    case kVkF8:
      g.settings.cameratype = 2;
      return true;
    case kVkF9:
      g.settings.cameratype = game::kSharedViewCamera;
      return true;
    case kVkF4:
      console::ExecuteLine(g, "]exec slow");
      return true;
    default:
      return false;
  }
}

void HandleMatchKey(TGameform& g, int key) {
  // Each test stands alone, in this order: a key bound to the weapon change
  // may also be one of the fixed keys.
  if (key == kVkTilde) g.GameState = game::gsConsole;
  if (key == kVkF2) g.settings.gameinfo ^= 1;
  if (key == kVkF1) g.GameState = game::gsStatistics;
  if (key == kVkF3) {
    if (world::Tmap* map = g.world.map.get()) {
      map->BackgroundPattern =
          map->BackgroundPattern >= 0 ? static_cast<int16_t>(-1) : map->MapBackgroundPattern;
    }
  }
  // On a network client player 1 is the host's: his weapon comes with the
  // stream's records, and a local change would only show a weapon he does
  // not hold until the next one.
  if (IsKeyOfState(g, key, game::kP1ChangeWeapon) && !net::IsStreamReplay(g))
    combat::NextWeapon1(g);
  if (key == kVkEscape) g.GameState = game::gsMainMenu;
}

}  // namespace app
