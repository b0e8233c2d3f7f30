// Input states from the keys and controllers, and the players' steering.
#include "game/controls.h"

#include <cmath>

#include "game/gameform.h"
#include "game/world/collision.h"
#include "game/world/geometry.h"

namespace game {
namespace {

// Mouse travel of a fully tilted right stick in one frame; the square of
// the tilt is taken, so small tilts aim finely.
constexpr double kFullTurnTravel = 36;

// The input states one player is steered by.
struct ControlStates {
  int forward, back, turn_left, turn_right, step_left, step_right;
};
constexpr ControlStates kPlayer1Keys = {kP1Forward,   kP1Back,     kP1TurnLeft,
                                        kP1TurnRight, kP1StepLeft, kP1StepRight};
constexpr ControlStates kPlayer2Keys = {kP2Forward, kP2Back, -1, -1, kP2StepLeft, kP2StepRight};

// The input states one controller switches.
struct PadStates {
  int forward, back, step_left, step_right, turn_left, turn_right, fire;
};
constexpr PadStates kPadOf[2] = {
    {kP1Forward, kP1Back, kP1StepLeft, kP1StepRight, kP1TurnLeft, kP1TurnRight, kP1Fire},
    // Player 2 turns by travel and fires by MouseFire.
    {kP2Forward, kP2Back, kP2StepLeft, kP2StepRight, -1, -1, -1},
};

bool On(const TGameform& g, int state) { return state >= 0 && g.InputStates[state] != 0; }

void SwitchOn(TGameform& g, int state, bool on) {
  if (state >= 0 && on) g.InputStates[state] = 1;
}

// The two controllers' held controls into the input states, and
// controller 2's fire into MouseFire.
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

// Player 2's right stick as horizontal mouse travel of this frame, so
// msensitivity sets its rate as it does the mouse's.
int TakePadTurn(TGameform& g) {
  if (!TwoPads(g)) return 0;
  const double tilt = g.backend.Pad(1).turn;
  return static_cast<int>(std::lround(tilt * std::fabs(tilt) * kFullTurnTravel));
}

// The held keys of one player in this frame.
HeldKeys Held(const TGameform& g, const ControlStates& s) {
  return {On(g, s.forward),    On(g, s.back),      On(g, s.turn_left),
          On(g, s.turn_right), On(g, s.step_left), On(g, s.step_right)};
}

// Released forward/back keys stop the walk.
void ReleaseWalk(world::Tplayer& p, const HeldKeys& h) {
  if (!h.forward) p.Walking = 0;
  if (!h.back) {
    p.Speed = 4;
    p.Walking = 0;
  }
}

void TurnByKeys(const TGameform& g, world::Tplayer& p, const HeldKeys& h) {
  if (h.turn_left) p.Turn(-g.settings.ksensitivity);
  if (h.turn_right) p.Turn(g.settings.ksensitivity);
}

// Held forward/back keys walk; back wins when both are held.
void PressWalk(world::Tplayer& p, const HeldKeys& h) {
  if (h.forward) p.Walking = 1;
  if (h.back) {
    p.Speed = -4;
    p.Walking = 1;
  }
}

// Two pixels sideways, resolved at once against walls and the other player.
void SideStep(TGameform& g, world::Tplayer& p, double angle) {
  p.x += 2 * std::cos(world::Radians(angle));
  p.y += 2 * std::sin(world::Radians(angle));
  world::ResolveWallCollision(g, p);
  world::ResolvePlayerOverlap(g, p);
}

void StepByKeys(TGameform& g, world::Tplayer& p, const HeldKeys& h) {
  if (h.step_left) SideStep(g, p, p.Angle - 180);
  if (h.step_right) SideStep(g, p, p.Angle);
}

// dx is the cursor's travel from the window centre since the last frame.
int MouseTurn(const TGameform& g, int dx) {
  int divisor = 16 - g.settings.msensitivity;
  if (divisor < 1) divisor = 1;  // the console keeps msensitivity within 1..15
  return dx / divisor;
}

}  // namespace

bool TwoPads(const TGameform& g) {
  return g.backend.Pad(0).connected && g.backend.Pad(1).connected;
}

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

void UpdateInput(TGameform& g) {
  for (int s = 0; s < kInputStates; ++s) {
    bool on = g.backend.JoystickState(s);
    for (int slot = 0; slot < kKeySlots && !on; ++slot) {
      const int vk = g.KeyAssignment[s][slot];
      on = vk != 0 && g.backend.KeyDown(vk);
    }
    g.InputStates[s] = on ? 1 : 0;
  }
  AddPadStates(g);
}

void ApplyControls(TGameform& g) {
  // With the bot on, the frame loop runs BotStep for player 1 instead.
  world::Tplayer* p1 = g.world.Player(1);
  if (g.settings.p1bot == 0 && p1 && p1->Alive == 1) {
    const HeldKeys keys = Held(g, kPlayer1Keys);
    ReleaseWalk(*p1, keys);
    TurnByKeys(g, *p1, keys);
    PressWalk(*p1, keys);
    StepByKeys(g, *p1, keys);
  }

  // Taking the offset re-centres the cursor, alive or not.
  const int dx = g.backend.TakeMouseOffsetX() + TakePadTurn(g);
  // A network player 2 turns by its own mouse.
  const int turn = g.remote.active ? g.remote.turn : MouseTurn(g, dx);
  g.remote = RemoteSteering{};
  if (world::Tplayer* p2 = g.world.Player(2)) SteerPlayer2(g, *p2, Held(g, kPlayer2Keys), turn);
}

void SteerPlayer2(TGameform& g, world::Tplayer& p, const HeldKeys& keys, int turn) {
  if (p.Alive == 1) {
    ReleaseWalk(p, keys);
    StepByKeys(g, p, keys);
    if (turn != 0) p.Turn(turn);
  }
  PressWalk(p, keys);
}

}  // namespace game
