// The match screen's input side: held controls, the players' steering, the
// camera and the keys that act during a match.
#include "app/match_screen.h"

#include <cmath>

#include "app/gameform1.h"
#include "app/gamepads.h"
#include "app/shared_view.h"
#include "combat/weapons.h"
#include "console/interpreter.h"
#include "console/keys.h"
#include "net/net.h"
#include "world/collision.h"
#include "world/geometry.h"

namespace app {
namespace {

constexpr int kVkEscape = 27;
constexpr int kVkF1 = 112, kVkF2 = 113, kVkF3 = 114, kVkF4 = 115;
constexpr int kVkF5 = 116, kVkF6 = 117, kVkF7 = 118, kVkF8 = 119, kVkF9 = 120;
constexpr int kVkTilde = 192;

// The input states one player is steered by.
struct ControlStates {
  int forward, back, turn_left, turn_right, step_left, step_right;
};
constexpr ControlStates kPlayer1Keys = {console::kP1Forward,  console::kP1Back,
                                        console::kP1TurnLeft, console::kP1TurnRight,
                                        console::kP1StepLeft, console::kP1StepRight};
constexpr ControlStates kPlayer2Keys = {console::kP2Forward,  console::kP2Back,     -1, -1,
                                        console::kP2StepLeft, console::kP2StepRight};

bool On(const TGameform& g, int state) { return state >= 0 && g.InputStates[state] != 0; }

// Released forward/back keys stop the walk.
void ReleaseWalk(TGameform& g, world::Tplayer& p, const ControlStates& s) {
  if (!On(g, s.forward)) p.Walking = 0;
  if (!On(g, s.back)) {
    p.Speed = 4;
    p.Walking = 0;
  }
}

void TurnByKeys(TGameform& g, world::Tplayer& p, const ControlStates& s) {
  if (On(g, s.turn_left)) p.Turn(-g.settings.ksensitivity);
  if (On(g, s.turn_right)) p.Turn(g.settings.ksensitivity);
}

// Held forward/back keys walk; back wins when both are held.
void PressWalk(TGameform& g, world::Tplayer& p, const ControlStates& s) {
  if (On(g, s.forward)) p.Walking = 1;
  if (On(g, s.back)) {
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

void StepByKeys(TGameform& g, world::Tplayer& p, const ControlStates& s) {
  if (On(g, s.step_left)) SideStep(g, p, p.Angle - 180);
  if (On(g, s.step_right)) SideStep(g, p, p.Angle);
}

// dx is the cursor's travel from the window centre since the last frame.
void TurnByMouse(TGameform& g, world::Tplayer& p, int dx) {
  int divisor = 16 - g.settings.msensitivity;
  if (divisor < 1) divisor = 1;  // the console keeps msensitivity within 1..15
  const int d = dx / divisor;
  if (d != 0) p.Turn(d);
}

bool IsKeyOfState(const TGameform& g, int key, int state) {
  for (int slot = 0; slot < kKeySlots; ++slot)
    if (g.KeyAssignment[state][slot] != 0 && g.KeyAssignment[state][slot] == key) return true;
  return false;
}

}  // namespace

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
    ReleaseWalk(g, *p1, kPlayer1Keys);
    TurnByKeys(g, *p1, kPlayer1Keys);
    PressWalk(g, *p1, kPlayer1Keys);
    StepByKeys(g, *p1, kPlayer1Keys);
  }

  world::Tplayer* p2 = g.world.Player(2);
  const bool p2_alive = p2 && p2->Alive == 1;
  if (p2_alive) {
    ReleaseWalk(g, *p2, kPlayer2Keys);
    StepByKeys(g, *p2, kPlayer2Keys);
  }
  // Taking the offset re-centres the cursor, alive or not.
  const int dx = g.backend.TakeMouseOffsetX() + TakePadTurn(g);
  int remote_turn = 0;
  if (net::TakeRemoteTurn(g, &remote_turn)) {  // a network player 2 turns by its own mouse
    if (p2_alive && remote_turn != 0) p2->Turn(remote_turn);
  } else if (p2_alive) {
    TurnByMouse(g, *p2, dx);
  }
  if (p2) PressWalk(g, *p2, kPlayer2Keys);
}

void UpdateCamera(TGameform& g) {
  if (g.settings.cameratype == 0) {
    g.world.CameraX = g.world.CameraY = 0;
  } else if (g.settings.cameratype == 1) {
    if (const world::Tplayer* p2 = g.world.Player(2)) {
      g.world.CameraX = 300 - world::Rnd(p2->x);
      g.world.CameraY = 220 - world::Rnd(p2->y);
    }
  } else if (g.settings.cameratype == console::kSharedViewCamera) {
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
      g.settings.cameratype = console::kSharedViewCamera;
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
  if (key == kVkTilde) g.GameState = gsConsole;
  if (key == kVkF2) g.settings.gameinfo ^= 1;
  if (key == kVkF1) g.GameState = gsStatistics;
  if (key == kVkF3) {
    if (world::Tmap* map = g.world.map.get()) {
      map->BackgroundPattern =
          map->BackgroundPattern >= 0 ? static_cast<int16_t>(-1) : map->MapBackgroundPattern;
    }
  }
  // On a network client player 1 is the host's: his weapon comes with the
  // stream's records, and a local change would only show a weapon he does
  // not hold until the next one.
  if (IsKeyOfState(g, key, console::kP1ChangeWeapon) && !net::IsStreamReplay(g))
    combat::NextWeapon1(g);
  if (key == kVkEscape) g.GameState = gsMainMenu;
}

}  // namespace app
