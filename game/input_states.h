// The players' held controls: one input state per action, set each live
// frame from the keys, the controllers or the network, and read by the
// controls step of the match frame.
#pragma once

#include <cstdint>

namespace game {

constexpr int kInputStates = 36;
constexpr int kKeySlots = 3;  // keys that may switch one input state

// Input states of the actions.
enum InputState {
  kP2Forward = 0,
  kP2Back = 1,
  kP2StepLeft = 2,
  kP2StepRight = 3,
  kP1Forward = 4,
  kP1TurnLeft = 5,
  kP1Back = 6,
  kP1TurnRight = 7,
  kP1ChangeWeapon = 8,
  kP1Fire = 9,
  kP1StepLeft = 10,
  kP1StepRight = 11,
  kP2ChangeWeaponShown = 23,
  kP2FireShown = 24,
};

// A host's player 2 turns by the travel its client sends, not by the local
// mouse: network play sets this before the controls step, which takes it.
struct RemoteSteering {
  bool active = false;
  int turn = 0;  // degrees this frame
};

}  // namespace game
