#include "app/gamepads.h"

#include <cmath>
#include <string>

#include "app/frame_loop.h"
#include "app/gameform1.h"
#include "app/pause.h"
#include "combat/weapons.h"
#include "console/keys.h"
#include "platform/text_codec.h"

namespace app {
namespace {

constexpr int kVkEnter = 13, kVkEscape = 27, kVkPause = 19, kVkTilde = 192;
constexpr int kVkLeft = 37, kVkUp = 38, kVkRight = 39, kVkDown = 40;
// Mouse travel of a fully tilted right stick in one frame; the square of
// the tilt is taken, so small tilts aim finely.
constexpr double kFullTurnTravel = 36;

// The input states one controller switches.
struct PadStates {
  int forward, back, step_left, step_right, turn_left, turn_right, fire;
};
constexpr PadStates kPadOf[2] = {
    {console::kP1Forward, console::kP1Back, console::kP1StepLeft, console::kP1StepRight,
     console::kP1TurnLeft, console::kP1TurnRight, console::kP1Fire},
    // Player 2 turns by travel and fires by MouseFire.
    {console::kP2Forward, console::kP2Back, console::kP2StepLeft, console::kP2StepRight, -1, -1,
     -1},
};

void SwitchOn(TGameform& g, int state, bool on) {
  if (state >= 0 && on) g.InputStates[state] = 1;
}

// Controller 2's trigger holds the fire flag the way the left button does;
// releasing it clears only what it set.
void PadFire(TGameform& g, bool held) {
  PadPlayState& s = g.pads;
  if (held) {
    g.MouseFire = 1;
    s.fire_from_pad = true;
  } else if (s.fire_from_pad) {
    g.MouseFire = 0;
    s.fire_from_pad = false;
  }
}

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
      return g.GameState == gsConsole ? kVkTilde : kVkEscape;
    default:
      return 0;
  }
}

void MatchButton(TGameform& g, int pad, int button) {
  if (button == platform::kPadStart) FormKeyDown(g, kVkEscape, 0);
  if (button == platform::kPadBack && !g.Replaying) FormKeyDown(g, kVkPause, 0);
  if ((button == platform::kPadB || button == platform::kPadY) && !g.Replaying && !MatchPaused(g))
    combat::NextWeapon(g, pad + 1);
}

std::string PadNotice(int pad, const char* what_utf8) {
  return platform::Cp1251("контроллер ") + std::to_string(pad + 1) + " " +
         platform::Cp1251(what_utf8);
}

}  // namespace

bool TwoPads(const TGameform& g) {
  return g.backend.Pad(0).connected && g.backend.Pad(1).connected;
}

void AddPadStates(TGameform& g) {
  if (!TwoPads(g)) {
    PadFire(g, false);
    return;
  }
  for (int slot = 0; slot < platform::kPadSlots; ++slot) {
    const platform::PadState pad = g.backend.Pad(slot);
    const PadStates& s = kPadOf[slot];
    SwitchOn(g, s.forward, pad.move_y < 0);
    SwitchOn(g, s.back, pad.move_y > 0);
    SwitchOn(g, s.step_left, pad.move_x < 0);
    SwitchOn(g, s.step_right, pad.move_x > 0);
    SwitchOn(g, s.turn_left, pad.turn < 0);
    SwitchOn(g, s.turn_right, pad.turn > 0);
    SwitchOn(g, s.fire, pad.fire);
  }
  PadFire(g, g.backend.Pad(1).fire);
}

int TakePadTurn(TGameform& g) {
  if (!TwoPads(g)) return 0;
  const double tilt = g.backend.Pad(1).turn;
  return static_cast<int>(std::lround(tilt * std::fabs(tilt) * kFullTurnTravel));
}

void HandlePadEvent(TGameform& g, const platform::Event& event) {
  using Type = platform::Event::Type;
  switch (event.type) {
    case Type::PadAdded:
      g.notice.Show(PadNotice(event.pad, "подключён"));
      break;
    case Type::PadRemoved:
      if (event.pad == 1) PadFire(g, false);
      g.notice.Show(PadNotice(event.pad, "отключён"));
      break;
    case Type::PadDown:
      if (g.GameState == gsMatch) {
        if (TwoPads(g)) MatchButton(g, event.pad, event.button);
      } else if (const int key = KeyOfButton(g, event.button)) {
        FormKeyDown(g, key, 0);
      }
      break;
    default:
      break;
  }
}

}  // namespace app
