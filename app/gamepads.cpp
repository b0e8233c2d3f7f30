/*
 * Turns controller events into key presses, weapon changes and on-screen notices. Outside the
 * match a button becomes a virtual key and goes through FormKeyDown, the same handler keyboard
 * presses reach; in the match MatchButton acts on it, and only while TwoPads holds.
 */
#include "app/gamepads.h"

#include <string>

#include "app/frame_loop.h"
#include "app/pause.h"
#include "app/screens.h"
#include "console/keys.h"
#include "game/combat/weapons.h"
#include "game/controls.h"
#include "game/gameform.h"
#include "platform/text_codec.h"

namespace app {
namespace {

constexpr int kVkEnter = 13, kVkEscape = 27, kVkPause = 19, kVkTilde = 192;
constexpr int kVkLeft = 37, kVkUp = 38, kVkRight = 39, kVkDown = 40;

// The keys a controller button stands for outside the match: the menus,
// the statistics screen and the console are walked with the d-pad.
int KeyOfButton(const TGameform& g, int button) {
  switch (button) {
    case platform::kPadUp:
      return kVkUp;
    case platform::kPadDown:
      return kVkDown;
    case platform::kPadLeft:
      return kVkLeft;
    case platform::kPadRight:
      return kVkRight;
    case platform::kPadA:
      return kVkEnter;
    case platform::kPadB:
    case platform::kPadStart:
      // The console is left by key 192, which HandleConsoleKey answers by returning to gsMatch;
      // elsewhere these two buttons press Escape.
      return g.GameState == game::gsConsole ? kVkTilde : kVkEscape;
    default:
      return 0;
  }
}

void MatchButton(TGameform& g, int pad, int button) {
  if (button == platform::kPadStart) FormKeyDown(g, kVkEscape, 0);
  if (button == platform::kPadBack && !g.Replaying) FormKeyDown(g, kVkPause, 0);
  // Pads count from 0 and players from 1, so pad 0 changes player 1's weapon; during a replay or a
  // paused match the press does nothing.
  if ((button == platform::kPadB || button == platform::kPadY) && !g.Replaying && !MatchPaused(g))
    combat::NextWeapon(g, pad + 1);
}

std::string PadNotice(int pad, const char* what_utf8) {
  return platform::Cp1251("контроллер ") + std::to_string(pad + 1) + " " +
         platform::Cp1251(what_utf8);
}

}  // namespace

void HandlePadEvent(TGameform& g, const platform::Event& event) {
  using Type = platform::Event::Type;
  switch (event.type) {
    case Type::PadAdded:
      ScreensOf(g).notice.Show(PadNotice(event.pad, "подключён"));
      break;
    case Type::PadRemoved:
      if (event.pad == 1) game::PadFire(g, false);
      ScreensOf(g).notice.Show(PadNotice(event.pad, "отключён"));
      break;
    case Type::PadDown:
      if (g.GameState == game::gsMatch) {
        if (game::TwoPads(g)) MatchButton(g, event.pad, event.button);
      } else if (const int key = KeyOfButton(g, event.button)) {
        FormKeyDown(g, key, 0);
      }
      break;
    default:
      break;
  }
}

}  // namespace app
