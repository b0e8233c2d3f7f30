// The keyboard's and controllers' held controls: one input state per
// action, set each live frame from the keys and the controllers, and made
// into the players' commands (game/controls.h) by the controls step.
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

}  // namespace game
