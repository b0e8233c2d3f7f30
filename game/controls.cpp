// Input states from the keys and controllers, and the players' steering.
#include "game/controls.h"

#include <cmath>

#include "game/gameform.h"
#include "game/world/collision.h"
#include "game/world/geometry.h"
#include "game/world/player.h"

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

// The held buttons of one player in this frame.
PlayerCommand Held(const TGameform& g, const ControlStates& s) {
  PlayerCommand c;
  c.forward = On(g, s.forward);
  c.back = On(g, s.back);
  c.turn_left = On(g, s.turn_left);
  c.turn_right = On(g, s.turn_right);
  c.step_left = On(g, s.step_left);
  c.step_right = On(g, s.step_right);
  return c;
}

// Released forward/back keys stop the walk.
void ReleaseWalk(world::Tplayer& p, const PlayerCommand& h) {
  if (!h.forward) p.Walking = 0;
  if (!h.back) {
    p.Speed = 4;
    p.Walking = 0;
  }
}

void TurnByKeys(const TGameform& g, world::Tplayer& p, const PlayerCommand& h) {
  if (h.turn_left) p.Turn(-g.settings.ksensitivity);
  if (h.turn_right) p.Turn(g.settings.ksensitivity);
}

// Held forward/back keys walk; back wins when both are held.
void PressWalk(world::Tplayer& p, const PlayerCommand& h) {
  if (h.forward) p.Walking = 1;
  if (h.back) {
    p.Speed = -4;
    p.Walking = 1;
  }
}

// Two pixels sideways, resolved at once against walls and the other player.
void SideStep(const world::MotionContext& m, world::Tplayer& p, double angle) {
  p.x += 2 * std::cos(world::Radians(angle));
  p.y += 2 * std::sin(world::Radians(angle));
  world::ResolveWallCollision(m, p);
  world::ResolvePlayerOverlap(m, p);
}

void StepByKeys(const world::MotionContext& m, world::Tplayer& p, const PlayerCommand& h) {
  if (h.step_left) SideStep(m, p, p.Angle - 180);
  if (h.step_right) SideStep(m, p, p.Angle);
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

PlayerCommand HeldCommand(const TGameform& g, int player) {
  if (player == 1) {
    PlayerCommand c = Held(g, kPlayer1Keys);
    c.fire = On(g, kP1Fire);
    return c;
  }
  return Held(g, kPlayer2Keys);
}

FrameCommands LocalCommands(TGameform& g) {
  FrameCommands c;
  c.player[1] = HeldCommand(g, 1);
  c.player[2] = HeldCommand(g, 2);
  // Taking the offset re-centres the cursor, alive or not.
  const int dx = g.backend.TakeMouseOffsetX() + TakePadTurn(g);
  c.player[2].turn = MouseTurn(g.settings.msensitivity, dx);
  c.player[2].fire = g.MouseFire == 1;
  return c;
}

void ApplyCommands(TGameform& g, const FrameCommands& commands) {
  // With the bot on, the match frame runs BotStep for player 1 instead.
  world::Tplayer* p1 = g.world.Player(1);
  if (g.settings.p1bot == 0 && p1 && p1->Alive == 1) {
    const PlayerCommand& c = commands.player[1];
    ReleaseWalk(*p1, c);
    TurnByKeys(g, *p1, c);
    PressWalk(*p1, c);
    StepByKeys(world::MotionOf(g, *p1), *p1, c);
  }
  if (world::Tplayer* p2 = g.world.Player(2))
    SteerPlayer2(world::MotionOf(g, *p2), *p2, commands.player[2]);
}

void ApplyControls(TGameform& g) { ApplyCommands(g, LocalCommands(g)); }

void SteerPlayer2(const world::MotionContext& m, world::Tplayer& p, const PlayerCommand& command) {
  if (p.Alive == 1) {
    ReleaseWalk(p, command);
    StepByKeys(m, p, command);
    if (command.turn != 0) p.Turn(command.turn);
  }
  PressWalk(p, command);
}

}  // namespace game
